// Arbitrary bytes as the fields of both requests: every key must keep its length and alphabet.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ixtarolo/engine/identifiers.h"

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

  char key[kFieldSize];
  ComputePersonRfc(person, key);
  CheckKey(key, kRfcLength, false);
  ComputeCurp(person, key);
  CheckKey(key, kCurpLength, false);
  ComputeCompanyRfc(company, key);
  CheckKey(key, kRfcLength, true);
  return 0;
}
