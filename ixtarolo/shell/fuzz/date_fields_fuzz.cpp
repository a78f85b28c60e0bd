// Any text in the calculator's date fields, any list rows, any platform verdict: each part reads
// as GetDlgItemInt reads an unsigned number on Windows, and the checks refuse or accept the
// date with the message and focus field they promise, filling the request only on success.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ixtarolo/shell/dialog_layouts.h"
#include "ixtarolo/shell/field_checks.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Blanks, then digits, as a decimal text compared with the largest 32-bit number.
uint32_t ExpectedPart(const char* text) {
  while (*text == ' ') ++text;
  std::string digits;
  while (*text >= '0' && *text <= '9') digits += *text++;
  if (digits.empty()) return 0;
  const size_t nonZero = digits.find_first_not_of('0');
  digits = nonZero == std::string::npos ? "0" : digits.substr(nonZero);
  if (digits.size() > 10 || (digits.size() == 10 && digits > "4294967295")) return 0;
  return static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 10));
}

bool IsWindowsDay(uint32_t year, uint32_t month, uint32_t day) {
  if (year < 1601 || year > 30827 || month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const uint32_t days = month == 2 ? (leap ? 29 : 28) : (month == 4 || month == 6 || month == 9 ||
                                                         month == 11) ? 30 : 31;
  return day <= days;
}

// The platform's SystemTimeToFileTime: Windows, Wine's lenient one, or one that refuses all.
bool WindowsPlatform(uint16_t year, uint16_t month, uint16_t day) {
  return IsWindowsDay(year, month, day);
}
bool LenientPlatform(uint16_t, uint16_t, uint16_t) { return true; }
bool RefusingPlatform(uint16_t, uint16_t, uint16_t) { return false; }
constexpr PlatformDateCheck kPlatforms[] = {WindowsPlatform, LenientPlatform, RefusingPlatform};

const uint8_t* NextText(const uint8_t* data, const uint8_t* end, char* field) {
  size_t length = 0;
  for (; data < end && *data != 0; ++data) {
    if (length < kFieldSize - 1) field[length++] = static_cast<char>(*data);
  }
  field[length] = '\0';
  return data < end ? data + 1 : data;
}

struct Expected {
  CheckStatus status;
  int focusId;
  const char* message;
};

// What the date checks must answer for parts read as `parts`.
Expected ExpectedDate(const DateParts& parts, int dayId, int monthId, int yearId,
                      bool platformAccepts) {
  if (parts.day == 0) return {CheckStatus::Refused, dayId, kMissingDateMessage};
  if (parts.month == 0) return {CheckStatus::Refused, monthId, kMissingDateMessage};
  if (parts.year == 0) return {CheckStatus::Refused, yearId, kMissingDateMessage};
  // A part past the 16 bits of a SYSTEMTIME is no date, whatever the platform says.
  const bool fits = parts.year <= 0xFFFF && parts.month <= 0xFFFF && parts.day <= 0xFFFF;
  if (!fits || !platformAccepts || !IsWindowsDay(parts.year, parts.month, parts.day))
    return {CheckStatus::Refused, dayId, kWrongDateMessage};
  return {CheckStatus::Valid, 0, nullptr};
}

void CheckOutcomeIs(const CheckOutcome& outcome, const Expected& expected) {
  Check(outcome.status == expected.status);
  if (expected.status != CheckStatus::Refused) return;
  Check(outcome.focusId == expected.focusId);
  Check(std::strcmp(outcome.message, expected.message) == 0);
}

DateParts ReadParts(const char (&texts)[3][kFieldSize]) {
  DateParts parts{ReadDatePart(texts[0]), ReadDatePart(texts[1]), ReadDatePart(texts[2])};
  Check(parts.day == ExpectedPart(texts[0]) && parts.month == ExpectedPart(texts[1]) &&
        parts.year == ExpectedPart(texts[2]));
  return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint8_t* end = data + size;
  // First byte: platform and which names are filled; then the state and sex rows, which may
  // lie outside the lists; then day, month and year of birth and of incorporation.
  const uint8_t flags = *data++;
  const int stateRow = static_cast<int8_t>(*data++);
  const int sexRow = static_cast<int8_t>(*data++);
  const PlatformDateCheck platform = kPlatforms[(flags & 3) % 3];
  char birthTexts[3][kFieldSize];
  char incorporationTexts[3][kFieldSize];
  for (auto& text : birthTexts) data = NextText(data, end, text);
  for (auto& text : incorporationTexts) data = NextText(data, end, text);
  const DateParts birth = ReadParts(birthTexts);
  const DateParts incorporation = ReadParts(incorporationTexts);

  PersonRequest person;
  std::memset(&person, 0x5A, sizeof person);
  std::strcpy(person.paternalSurname, flags & 4 ? "Perez" : "");
  std::strcpy(person.maternalSurname, flags & 8 ? "Lopez" : "");
  std::strcpy(person.givenNames, flags & 16 ? "Juan" : "");
  const PersonRequest before = person;
  const CheckOutcome personOutcome = CheckPersonFields(person, birth, stateRow, sexRow, platform);
  Expected expected{CheckStatus::Valid, 0, nullptr};
  if (!(flags & 4) && !(flags & 8)) {
    expected = {CheckStatus::Refused, kPaternalSurnameId, kNoSurnameMessage};
  } else if (!(flags & 16)) {
    expected = {CheckStatus::Refused, kGivenNamesId, kNoGivenNamesMessage};
  } else {
    expected = ExpectedDate(birth, kBirthDayId, kBirthMonthId, kBirthYearId,
                            platform(static_cast<uint16_t>(birth.year),
                                     static_cast<uint16_t>(birth.month),
                                     static_cast<uint16_t>(birth.day)));
  }
  CheckOutcomeIs(personOutcome, expected);
  // The names are only looked at.
  Check(std::memcmp(person.paternalSurname, before.paternalSurname, kFieldSize) == 0 &&
        std::memcmp(person.maternalSurname, before.maternalSurname, kFieldSize) == 0 &&
        std::memcmp(person.givenNames, before.givenNames, kFieldSize) == 0);
  if (personOutcome.status == CheckStatus::Valid) {
    Check(IsWindowsDay(person.birthYear, person.birthMonth, person.birthDay));
    Check(person.birthDay == birth.day && person.birthMonth == birth.month &&
          person.birthYear == birth.year);
    const char* code = stateRow >= 0 && stateRow < kStateCount ? StateTable[stateRow].code : "";
    Check(std::strcmp(person.stateCode, code) == 0);
    Check(std::strcmp(person.sexLetter, sexRow == 0 ? "H" : "M") == 0);
  } else {
    // A refused check leaves the sex and state as they were.
    Check(std::memcmp(person.sexLetter, before.sexLetter, kFieldSize) == 0 &&
          std::memcmp(person.stateCode, before.stateCode, kFieldSize) == 0);
  }

  CompanyRequest company;
  std::memset(&company, 0x5A, sizeof company);
  std::strcpy(company.companyName, flags & 32 ? "Productos de la Costa" : "");
  const CheckOutcome companyOutcome = CheckCompanyFields(company, incorporation, platform);
  if (!(flags & 32)) {
    Check(companyOutcome.status == CheckStatus::NoCompany);
  } else {
    CheckOutcomeIs(companyOutcome,
                   ExpectedDate(incorporation, kIncorporationDayId, kIncorporationMonthId,
                                kIncorporationYearId,
                                platform(static_cast<uint16_t>(incorporation.year),
                                         static_cast<uint16_t>(incorporation.month),
                                         static_cast<uint16_t>(incorporation.day))));
  }
  if (companyOutcome.status == CheckStatus::Valid) {
    Check(IsWindowsDay(company.incorporationYear, company.incorporationMonth,
                       company.incorporationDay));
  }
  return 0;
}
