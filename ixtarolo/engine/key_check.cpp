#include "ixtarolo/engine/key_check.h"

#include <cstring>

#include "ixtarolo/engine/calendar.h"
#include "ixtarolo/engine/curp.h"
#include "ixtarolo/engine/rfc.h"

namespace {

constexpr char kEnye = static_cast<char>(kCapitalEnye);

// The longest key, the CURP, and a NUL.
constexpr int kKeyBufferSize = kCurpLength + 1;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

// RFC name letters: offices also write the enye and the ampersand.
bool IsRfcLetter(char c) { return IsCapital(c) || c == kEnye || c == '&'; }

bool IsHomoclaveCharacter(char c) {
  return c != '\0' && std::strchr(HomoclaveAlphabet, c) != nullptr;
}

bool IsCurpConsonant(char c) {
  return IsCapital(c) && std::strchr("AEIOU", c) == nullptr;
}

bool IsStateCode(const char* code) {
  for (const StateRow& row : StateTable) {
    if (code[0] == row.code[0] && code[1] == row.code[1]) return true;
  }
  return false;
}

int TwoDigits(const char* text) {
  return (text[0] - '0') * 10 + (text[1] - '0');
}

// YYMMDD; with century 0 the day may exist in either century.
bool IsKeyDate(const char* digits, int century) {
  const int yy = TwoDigits(digits);
  const int month = TwoDigits(digits + 2);
  const int day = TwoDigits(digits + 4);
  if (century != 0) return IsCalendarDate(century + yy, month, day);
  return IsCalendarDate(1900 + yy, month, day) || IsCalendarDate(2000 + yy, month, day);
}

// The key in capitals, and where each of its characters stands in the key as given.
struct Work {
  char text[kKeyBufferSize];
  int shift;  // 1 when a leading hyphen was put before a 12-character key
  KeyCheck* check;
};

void Add(Work& work, KeyFault fault, int index, char expected = '\0') {
  KeyCheck& check = *work.check;
  if (check.problemCount < kMaxKeyProblems) {
    check.problems[check.problemCount++] = KeyProblem{fault, index - work.shift, expected};
  }
}

// Each of count characters from `from` must pass test; adds fault for each that does not.
bool CheckEach(Work& work, int from, int count, bool (*test)(char), KeyFault fault) {
  bool ok = true;
  for (int i = from; i < from + count; ++i) {
    if (!test(work.text[i])) {
      Add(work, fault, i);
      ok = false;
    }
  }
  return ok;
}

// 13 characters: a person's, or a legal entity's after its leading hyphen.
void CheckRfc(Work& work) {
  const char* rfc = work.text;
  const int firstLetter = work.check->type == KeyType::CompanyRfc ? 1 : 0;
  bool shapeOk = CheckEach(work, firstLetter, 4 - firstLetter, IsRfcLetter, KeyFault::NameLetter);
  const bool dateDigits = CheckEach(work, 4, 6, IsDigit, KeyFault::DateDigit);
  shapeOk = CheckEach(work, 10, 2, IsHomoclaveCharacter, KeyFault::HomoclaveCharacter) &&
            shapeOk && dateDigits;
  if (!IsDigit(rfc[12]) && rfc[12] != 'A') {
    Add(work, KeyFault::RfcCheckForm, 12);
    shapeOk = false;
  }
  if (dateDigits && !IsKeyDate(rfc + 4, 0)) {
    Add(work, KeyFault::DateNotInCalendar, 4);
  }
  if (shapeOk) {
    const char expected = IssuedRfcCheckCharacter(rfc);
    if (expected != rfc[12]) Add(work, KeyFault::WrongCheckCharacter, 12, expected);
  }
}

void CheckCurp(Work& work) {
  const char* curp = work.text;
  bool shapeOk = CheckEach(work, 0, 4, IsCapital, KeyFault::NameLetter);
  const bool dateDigits = CheckEach(work, 4, 6, IsDigit, KeyFault::DateDigit);
  shapeOk = shapeOk && dateDigits;
  if (curp[10] != 'H' && curp[10] != 'M') {
    Add(work, KeyFault::SexLetter, 10);
    shapeOk = false;
  }
  if (!IsStateCode(curp + 11)) {
    Add(work, KeyFault::StateCode, 11);
    shapeOk = false;
  }
  shapeOk = CheckEach(work, 13, 3, IsCurpConsonant, KeyFault::Consonant) && shapeOk;
  const bool centuryOk = IsDigit(curp[16]) || IsCapital(curp[16]);
  if (!centuryOk) {
    Add(work, KeyFault::CenturyCharacter, 16);
    shapeOk = false;
  }
  if (!IsDigit(curp[17])) {
    Add(work, KeyFault::CurpCheckForm, 17);
    shapeOk = false;
  }
  if (dateDigits && centuryOk && !IsKeyDate(curp + 4, IsDigit(curp[16]) ? 1900 : 2000)) {
    Add(work, KeyFault::DateNotInCalendar, 4);
  }
  if (shapeOk) {
    char expected[kFieldSize];
    std::memcpy(expected, curp, kCurpBodyLength);
    AppendCurpCheckDigit(expected);
    if (expected[17] != curp[17]) Add(work, KeyFault::WrongCheckCharacter, 17, expected[17]);
  }
}

}  // namespace

KeyCheck CheckKey(std::string_view key) {
  KeyCheck check{};
  check.type = KeyType::Unknown;
  Work work{{}, 0, &check};
  if (key.size() == 12) {
    // Offices write a legal entity's RFC without the engine's leading hyphen.
    work.text[0] = '-';
    work.shift = 1;
    check.type = KeyType::CompanyRfc;
  } else if (key.size() == kRfcLength) {
    check.type = key[0] == '-' ? KeyType::CompanyRfc : KeyType::PersonRfc;
  } else if (key.size() == kCurpLength) {
    check.type = KeyType::Curp;
  } else {
    Add(work, KeyFault::Length, 0);
    return check;
  }
  for (size_t i = 0; i < key.size(); ++i) {
    char c = key[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == static_cast<char>(kSmallEnye)) c = kEnye;
    work.text[work.shift + i] = c;
  }
  if (check.type == KeyType::Curp) {
    CheckCurp(work);
  } else {
    CheckRfc(work);
  }
  return check;
}
