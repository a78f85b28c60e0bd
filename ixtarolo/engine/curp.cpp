/*
 * Writes a person's CURP in place: the stem fills the first ten characters, and CompletePersonCurp
 * adds the rest from the same prepared person. The check digit comes last because it is computed
 * over the 17 characters before it.
 */
#include "ixtarolo/engine/curp.h"

#include <cstring>

#include "ixtarolo/engine/rfc.h"

void BuildPersonCurp(const PreparedPerson& person, char* curp, CurpTrace* trace) {
  BuildPersonStem(person, KeyKind::Curp, curp, trace != nullptr ? &trace->stem : nullptr);
  CompletePersonCurp(person, curp, trace);
}

void CompletePersonCurp(const PreparedPerson& person, char* curp, CurpTrace* trace) {
  const std::string_view paternal = CurpConsonantText(person.paternal);
  const std::string_view maternal = CurpConsonantText(person.maternal);
  // Only the surnames get the filler name; empty given names go to FirstInnerConsonant as they
  // are.
  const std::string_view p = paternal.empty() ? kFillerName : paternal;
  const std::string_view m = maternal.empty() ? kFillerName : maternal;
  const std::string_view n = CurpConsonantText(person.given);

  // The dialog supplies one capital and two capitals; anything else is shown as X so the
  // key keeps its length and alphabet.
  curp[10] = KeyLetterOrX(person.sexLetter);
  curp[11] = KeyLetterOrX(person.stateCode[0]);
  curp[12] = KeyLetterOrX(person.stateCode[1]);
  const char consonants[3] = {FirstInnerConsonant(p), FirstInnerConsonant(m),
                              FirstInnerConsonant(n)};
  for (int i = 0; i < 3; ++i) {
    curp[13 + i] = KeyLetterOrX(consonants[i]);
  }
  // The stem has only two year digits, so 1905 and 2005 both give 05; this character tells them
  // apart.
  curp[16] = person.year <= 1999 ? '0' : 'A';
  AppendCurpCheckDigit(curp, trace != nullptr ? &trace->checkSum : nullptr);
  if (trace != nullptr) {
    trace->paternal = CopyFieldText(p);
    trace->maternal = CopyFieldText(m);
    trace->given = CopyFieldText(n);
    std::memcpy(trace->consonants, consonants, 3);
  }
}

void AppendCurpCheckDigit(char* curp, int* checkSum) {
  int sum = 0;
  for (int i = 0; i < kCurpBodyLength; ++i) {
    // Weights fall from 18 at the first character to 2 at the seventeenth.
    sum += CheckCharacterValue(curp[i]) * (18 - i);
  }
  if (checkSum != nullptr) {
    *checkSum = sum;
  }
  const int remainder = sum % 10;
  // A remainder of 7 gives 3. Zero is handled apart because 10 - 0 is not a single digit.
  curp[17] = static_cast<char>('0' + (remainder == 0 ? 0 : 10 - remainder));
  curp[18] = '\0';
}
