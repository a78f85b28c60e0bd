#pragma once

// The CURP: its stem, then sex, state, three inner consonants, century and check digit.
#include "ixtarolo/engine/stem.h"

constexpr int kCurpBodyLength = kCurpLength - 1;

struct CurpTrace {
  StemTrace stem;
  FieldText paternal, maternal, given;  // prepared with the enye as X, X for a missing surname
  char consonants[3];                   // as FirstInnerConsonant gave them
  int checkSum;
};

// Writes a person's CURP, 18 characters and a NUL.
void BuildPersonCurp(const PreparedPerson& person, char* curp, CurpTrace* trace = nullptr);

// The same after its stem, which curp already holds: the other eight characters and a NUL;
// the trace's stem is left as it is.
void CompletePersonCurp(const PreparedPerson& person, char* curp, CurpTrace* trace = nullptr);

// Appends the check digit to 17 characters and ends them with a NUL.
void AppendCurpCheckDigit(char* curp, int* checkSum = nullptr);
