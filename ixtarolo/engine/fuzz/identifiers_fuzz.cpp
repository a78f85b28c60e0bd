// Arbitrary bytes as the fields of both requests: every key must keep its length and alphabet,
// both ways of computing a person's keys agree, and for a real date the keys hold its digits;
// the fast name normalisation and pair sum give what their plain forms give, and the request
// check names each field at most once, in field order.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "ixtarolo/engine/identifiers.h"
#include "ixtarolo/engine/names.h"
#include "ixtarolo/engine/rfc.h"
#include "ixtarolo/engine/request_check.h"

namespace {

// Fields are separated by NUL bytes; a piece longer than a field fills it with no NUL at all,
// as a careless caller might.
const uint8_t* NextField(const uint8_t* data, const uint8_t* end, char* field) {
  std::memset(field, 0, kFieldSize);
  size_t length = 0;
  while (data < end && *data != 0) {
    if (length < kFieldSize) field[length++] = static_cast<char>(*data);
    ++data;
  }
  return data < end ? data + 1 : data;
}

uint16_t NextWord(const uint8_t*& data, const uint8_t* end) {
  uint16_t value = 0;
  for (int i = 0; i < 2 && data < end; ++i) {
    value = static_cast<uint16_t>(value << 8 | *data++);
  }
  return value;
}

bool IsKeyCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

void CheckKey(const char* key, size_t length, bool leadingHyphen) {
  if (std::strlen(key) != length) std::abort();
  for (size_t i = 0; i < length; ++i) {
    const bool ok = (leadingHyphen && i == 0) ? key[i] == '-' : IsKeyCharacter(key[i]);
    if (!ok) std::abort();
  }
}

// YYMMDD of a date, as every key writes it after the name letters: the year's third and
// fourth digits (of at least four), so 12345 gives 34.
void CheckDateDigits(const char* digits, int year, int month, int day) {
  char yearText[16];
  std::snprintf(yearText, sizeof yearText, "%04d", year);
  char expected[16];
  std::snprintf(expected, sizeof expected, "%.2s%02d%02d", yearText + 2, month, day);
  if (std::strncmp(digits, expected, 6) != 0) std::abort();
}

bool IsTableCode(const char* code) {
  for (const StateRow& row : StateTable) {
    if (std::strcmp(code, row.code) == 0) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* end = data + size;
  PersonRequest person;
  CompanyRequest company;
  person.birthYear = company.incorporationYear = NextWord(data, end);
  person.birthMonth = company.incorporationMonth = NextWord(data, end);
  person.birthDay = company.incorporationDay = NextWord(data, end);
  data = NextField(data, end, person.paternalSurname);
  data = NextField(data, end, person.maternalSurname);
  data = NextField(data, end, person.givenNames);
  data = NextField(data, end, person.sexLetter);
  data = NextField(data, end, person.stateCode);
  NextField(data, end, company.companyName);

  char rfc[kFieldSize];
  char curp[kFieldSize];
  char key[kFieldSize];
  ComputePersonRfc(person, rfc);
  CheckKey(rfc, kRfcLength, false);
  ComputeCurp(person, curp);
  CheckKey(curp, kCurpLength, false);
  ComputeCompanyRfc(company, key);
  CheckKey(key, kRfcLength, true);

  char bothRfc[kFieldSize];
  char bothCurp[kFieldSize];
  ComputePersonKeys(person, bothRfc, bothCurp);
  if (std::strcmp(bothRfc, rfc) != 0 || std::strcmp(bothCurp, curp) != 0) std::abort();

  if (IsCalendarDate(person.birthYear, person.birthMonth, person.birthDay)) {
    CheckDateDigits(rfc + 4, person.birthYear, person.birthMonth, person.birthDay);
    CheckDateDigits(curp + 4, person.birthYear, person.birthMonth, person.birthDay);
    CheckDateDigits(key + 4, person.birthYear, person.birthMonth, person.birthDay);
    if (curp[16] != (person.birthYear <= 1999 ? '0' : 'A')) std::abort();
  }
  // Sex and state from the calculator's lists appear as they are.
  if ((std::strcmp(person.sexLetter, "H") == 0 || std::strcmp(person.sexLetter, "M") == 0) &&
      curp[10] != person.sexLetter[0]) {
    std::abort();
  }
  if (IsTableCode(person.stateCode) && std::strncmp(curp + 11, person.stateCode, 2) != 0) {
    std::abort();
  }

  for (const char* name : {person.paternalSurname, person.maternalSurname, person.givenNames,
                           company.companyName}) {
    for (EnyeRule rule : {EnyeRule::DropEnye, EnyeRule::EnyeAsX}) {
      bool fastEnye = false;
      bool plainEnye = false;
      if (View(NormaliseTidied(name, rule, &fastEnye)) !=
              View(NormaliseTidiedPlainly(name, rule, &plainEnye)) ||
          fastEnye != plainEnye ||
          View(NormaliseName(name, rule)) != View(NormaliseNamePlainly(name, rule))) {
        std::abort();
      }
    }
    // A field may fill its whole size with no NUL.
    const std::string_view text(name, strnlen(name, kFieldSize));
    if (HomoclavePairSum(text) != HomoclavePairSumPlainly(text)) std::abort();
  }
  for (const RequestCheck& check : {CheckPersonRequest(person), CheckCompanyRequest(company)}) {
    for (int i = 1; i < check.count; ++i) {
      if (check.faults[i].field <= check.faults[i - 1].field) std::abort();
    }
  }
  return 0;
}
