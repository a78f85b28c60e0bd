#pragma once

// The CURP after its stem: sex, state, three inner consonants, century and check digit.
#include "ixtarolo/engine/stem.h"

constexpr int kCurpBodyLength = kCurpLength - 1;

struct CurpTrace {
  FieldText paternal, maternal, given;  // prepared with the enye as X
  char consonants[3];                   // as FirstInnerConsonant gave them
  int checkSum;
};

// Writes the first 17 characters and a NUL.
void BuildCurpTail(const char* stem, const char* paternal, const char* maternal,
                   const char* given, int birthYear, const char* sexLetter,
                   const char* stateCode, char* curp, CurpTrace* trace = nullptr);

// The same from names already prepared with EnyeAsX.
void BuildCurpTailFromPrepared(const char* stem, const FieldText& paternal,
                               const FieldText& maternal, const FieldText& given, int birthYear,
                               const char* sexLetter, const char* stateCode, char* curp,
                               CurpTrace* trace = nullptr);

// Appends the check digit to 17 characters and ends them with a NUL.
void AppendCurpCheckDigit(char* curp, int* checkSum = nullptr);
