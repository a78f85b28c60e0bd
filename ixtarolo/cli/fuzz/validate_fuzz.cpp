// Any text as a key to check, and any person and legal entity whose keys the engine computes:
// the verdict depends only on the key's characters, a valid key has the shape of one, and
// every key the engine computes from a valid request is valid.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "ixtarolo/cli/validate.h"
#include "ixtarolo/engine/key_check.h"
#include "ixtarolo/engine/identifiers.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool SameVerdict(const KeyVerdict& a, const KeyVerdict& b) {
  return a.type == b.type && a.problems == b.problems;
}

// The same problems, each one character further on in the form with the hyphen: positions
// count in the key as it was typed.
bool SameProblemsAfterHyphen(const KeyCheck& plain, const KeyCheck& hyphen) {
  if (plain.type != hyphen.type || plain.problemCount != hyphen.problemCount) return false;
  for (int i = 0; i < plain.problemCount; ++i) {
    const KeyProblem& a = plain.problems[i];
    const KeyProblem& b = hyphen.problems[i];
    if (a.fault != b.fault || a.position + 1 != b.position || a.expected != b.expected) return false;
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The characters a valid key may hold once small letters are made capitals.
bool IsKeyCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '\xD1' || c == '&';
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '\xD1') c = '\xF1';
  }
  return lower;
}

void CheckAnyKey(std::string_view key) {
  const KeyVerdict verdict = ValidateKey(key);
  Check(KeyTypeText(verdict.type) != nullptr);
  // The length alone decides the kind of key.
  KeyType type = KeyType::Unknown;
  if (key.size() == 12) type = KeyType::CompanyRfc;
  if (key.size() == 13) type = key[0] == '-' ? KeyType::CompanyRfc : KeyType::PersonRfc;
  if (key.size() == 18) type = KeyType::Curp;
  Check(verdict.type == type);
  if (type == KeyType::Unknown) Check(verdict.problems.size() == 1);
  // Small letters count as capitals, and a legal entity's hyphen may be left out.
  Check(SameVerdict(ValidateKey(Lower(key)), verdict));
  if (key.size() == 12) Check(SameProblemsAfterHyphen(CheckKey(key), CheckKey("-" + std::string(key))));
  if (!verdict.problems.empty()) return;
  const size_t first = key.size() == 13 && key[0] == '-' ? 1 : 0;
  for (size_t i = first; i < key.size(); ++i) {
    const char c = key[i] >= 'a' && key[i] <= 'z' ? static_cast<char>(key[i] - 'a' + 'A')
                                                  : key[i] == '\xF1' ? '\xD1' : key[i];
    Check(IsKeyCharacter(c));
  }
  // The six date digits follow the name letters in every key.
  const size_t date = key.size() == 12 ? 3 : 4;
  for (size_t i = date; i < date + 6; ++i) Check(IsDigit(key[i]));
}

const uint8_t* NextField(const uint8_t* data, const uint8_t* end, char* field) {
  std::memset(field, 0, kFieldSize);
  for (size_t length = 0; data < end && *data != 0; ++data) {
    if (length < kFieldSize - 1) field[length++] = static_cast<char>(*data);
  }
  return data < end ? data + 1 : data;
}

unsigned NextByte(const uint8_t*& data, const uint8_t* end) {
  return data < end ? *data++ : 0;
}

void CheckComputedKeys(const uint8_t* data, const uint8_t* end) {
  // A day the calculator accepts, in a four-digit year: a key keeps two digits of the year
  // and validate reads them as 19YY or 20YY, so 29 February of a five-digit leap year such as
  // 20616 gives a key ("610229") that it refuses.
  const unsigned word = NextByte(data, end) << 8 | NextByte(data, end);
  const uint16_t year = static_cast<uint16_t>(1601 + word % (9999 - 1601 + 1));
  const uint16_t month = static_cast<uint16_t>(1 + NextByte(data, end) % 12);
  const uint16_t day = static_cast<uint16_t>(1 + NextByte(data, end) % 31);
  if (!IsCalendarDate(year, month, day)) return;
  // Sex and state as the calculator's lists give them.
  const SexRow& sex = SexTable[NextByte(data, end) % kSexCount];
  const StateRow& state = StateTable[NextByte(data, end) % kStateCount];

  PersonRequest person;
  data = NextField(data, end, person.paternalSurname);
  data = NextField(data, end, person.maternalSurname);
  data = NextField(data, end, person.givenNames);
  std::memset(person.sexLetter, 0, kFieldSize);
  std::memset(person.stateCode, 0, kFieldSize);
  std::strcpy(person.sexLetter, sex.letter);
  std::strcpy(person.stateCode, state.code);
  person.birthYear = year;
  person.birthMonth = month;
  person.birthDay = day;
  CompanyRequest company;
  NextField(data, end, company.companyName);
  company.incorporationYear = year;
  company.incorporationMonth = month;
  company.incorporationDay = day;

  char rfc[kFieldSize], curp[kFieldSize], companyRfc[kFieldSize];
  ComputePersonRfc(person, rfc);
  ComputeCurp(person, curp);
  ComputeCompanyRfc(company, companyRfc);
  const struct {
    std::string_view key;
    KeyType type;
  } computed[] = {{rfc, KeyType::PersonRfc},
                  {curp, KeyType::Curp},
                  {companyRfc, KeyType::CompanyRfc},
                  {companyRfc + 1, KeyType::CompanyRfc}};  // as offices write it
  for (const auto& c : computed) {
    const KeyVerdict verdict = ValidateKey(c.key);
    Check(verdict.type == c.type && verdict.problems.empty());
    CheckAnyKey(c.key);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The text up to the first NUL is a key someone was given; the rest makes the requests.
  const uint8_t* end = data + size;
  const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const uint8_t* keyEnd = nul != nullptr ? nul : end;
  CheckAnyKey(std::string_view(reinterpret_cast<const char*>(data),
                               static_cast<size_t>(keyEnd - data)));
  if (nul != nullptr) CheckComputedKeys(nul + 1, end);
  return 0;
}
