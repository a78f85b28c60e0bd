#include "ixtarolo/engine/curp.h"

#include <cstring>

#include "ixtarolo/engine/rfc.h"


void BuildCurpTail(const char* stem, const char* paternal, const char* maternal,
                   const char* given, int birthYear, const char* sexLetter,
                   const char* stateCode, char* curp, CurpTrace* trace) {
  BuildCurpTailFromPrepared(stem, PrepareName(paternal, EnyeAsX), PrepareName(maternal, EnyeAsX),
                            PrepareName(given, EnyeAsX), birthYear, sexLetter, stateCode, curp,
                            trace);
}

void BuildCurpTailFromPrepared(const char* stem, const FieldText& paternal,
                               const FieldText& maternal, const FieldText& given, int birthYear,
                               const char* sexLetter, const char* stateCode, char* curp,
                               CurpTrace* trace) {
  const FieldText& p = paternal.length == 0 ? kFillerName : paternal;
  const FieldText& m = maternal.length == 0 ? kFillerName : maternal;
  const FieldText& n = given;

  std::memcpy(curp, stem, kStemLength);
  // The dialog supplies one capital and two capitals; anything else is shown as X so the
  // key keeps its length and alphabet.
  curp[10] = KeyLetterOrX(sexLetter[0]);
  curp[11] = KeyLetterOrX(stateCode[0]);
  curp[12] = KeyLetterOrX(stateCode[0] != '\0' ? stateCode[1] : '\0');
  const char consonants[3] = {FirstInnerConsonant(p), FirstInnerConsonant(m),
                              FirstInnerConsonant(n)};
  for (int i = 0; i < 3; ++i) {
    curp[13 + i] = KeyLetterOrX(consonants[i]);
  }
  curp[16] = birthYear <= 1999 ? '0' : 'A';
  curp[17] = '\0';
  if (trace != nullptr) {
    trace->paternal = p;
    trace->maternal = m;
    trace->given = n;
    std::memcpy(trace->consonants, consonants, 3);
  }
}

void AppendCurpCheckDigit(char* curp, int* checkSum) {
  int sum = 0;
  for (int i = 0; i < kCurpBodyLength; ++i) {
    sum += CheckCharacterValue(curp[i]) * (18 - i);
  }
  if (checkSum != nullptr) {
    *checkSum = sum;
  }
  const int remainder = sum % 10;
  curp[17] = static_cast<char>('0' + (remainder == 0 ? 0 : 10 - remainder));
  curp[18] = '\0';
}
