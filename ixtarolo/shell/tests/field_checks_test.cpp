/*
 * Checks how the dialog's fields become a person or company request: which field is refused first,
 * with which message and focus, and what is stored when the input is accepted. The platform's date
 * check is passed in as a function, so the tests replace it with one that accepts everything or
 * one that refuses everything and can tell its verdict from the checker's own. List rows and
 * number texts have tables of their own. A date part of 0 counts as missing, which links the
 * number reader's results to the date checks.
 */
#include "ixtarolo/shell/field_checks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

#include "ixtarolo/shell/dialog_layouts.h"

namespace {

// Accepts whatever the fields hold, as Wine's SystemTimeToFileTime does for 29 February 2001.
bool LenientPlatform(uint16_t, uint16_t, uint16_t) { return true; }
// Refuses even a good date, to show that the platform's answer counts beside the checker's own
// calendar.
bool RefusingPlatform(uint16_t, uint16_t, uint16_t) { return false; }

// One set of person fields with the outcome expected. Rows with several faults fix the order of
// the checks: SurnamesCheckedFirst has nothing filled in and must still report the surnames.
struct PersonCase {
  std::string_view name;
  const char* paternal;
  const char* maternal;
  const char* given;
  // Day, month, year, wider than the 16 bits of the request's fields. Cut to 16 bits, 65550 would
  // turn into day 14 and 67537 into year 2001, both acceptable, and 65536 into 0, which would be
  // reported as missing instead of wrong.
  DateParts birth;
  CheckStatus status;
  // Control that gets the focus after a refusal. A missing part points to its own field, 108, 109
  // or 110, while a wrong date points to the day even if the month is at fault. All parts are
  // tested for 0 before any range: {65550, 0, 67537} gives 109 and the missing-date message.
  int focusId;
  const char* message;
};
// GoogleTest finds this by argument type and prints the row's name in a failure instead of the raw
// bytes of the struct.
void PrintTo(const PersonCase& c, std::ostream* out) { *out << c.name; }

// The order of the checks, their messages and focus fields, and the Gregorian calendar of
// years 1601 to 30827 as Windows' SystemTimeToFileTime accepts it.
constexpr PersonCase kPersonCases[] = {
    {"BothSurnamesEmpty", "", "", "Juan", {1, 1, 1980}, CheckStatus::Refused, 102, kNoSurnameMessage},
    {"OnlyMaternalSurname", "", "Lopez", "Juan", {1, 1, 1980}, CheckStatus::Valid, 0, nullptr},
    {"OnlyPaternalSurname", "Perez", "", "Juan", {1, 1, 1980}, CheckStatus::Valid, 0, nullptr},
    {"NoGivenNames", "Perez", "Lopez", "", {1, 1, 1980}, CheckStatus::Refused, 106, kNoGivenNamesMessage},
    {"SurnamesCheckedFirst", "", "", "", {0, 0, 0}, CheckStatus::Refused, 102, kNoSurnameMessage},
    {"DayMissing", "Perez", "", "Juan", {0, 1, 1980}, CheckStatus::Refused, 108, kMissingDateMessage},
    {"MonthMissing", "Perez", "", "Juan", {1, 0, 1980}, CheckStatus::Refused, 109, kMissingDateMessage},
    {"YearMissing", "Perez", "", "Juan", {1, 1, 0}, CheckStatus::Refused, 110, kMissingDateMessage},
    {"AllPartsMissingDayFirst", "Perez", "", "Juan", {0, 0, 0}, CheckStatus::Refused, 108, kMissingDateMessage},
    {"TwoDigitYear", "Perez", "", "Juan", {5, 6, 85}, CheckStatus::Refused, 108, kWrongDateMessage},
    {"Feb29NonLeapYear", "Perez", "", "Juan", {29, 2, 2001}, CheckStatus::Refused, 108, kWrongDateMessage},
    {"Feb29LeapYear", "Perez", "", "Juan", {29, 2, 2000}, CheckStatus::Valid, 0, nullptr},
    {"Feb29CenturyNotLeap", "Perez", "", "Juan", {29, 2, 1900}, CheckStatus::Refused, 108, kWrongDateMessage},
    {"April31", "Perez", "", "Juan", {31, 4, 1999}, CheckStatus::Refused, 108, kWrongDateMessage},
    {"Month13GoesToDay", "Perez", "", "Juan", {1, 13, 1999}, CheckStatus::Refused, 108, kWrongDateMessage},
    {"FirstYear1601", "Perez", "", "Juan", {1, 1, 1601}, CheckStatus::Valid, 0, nullptr},
    {"Year1600", "Perez", "", "Juan", {31, 12, 1600}, CheckStatus::Refused, 108, kWrongDateMessage},
    {"LastYear30827", "Perez", "", "Juan", {31, 12, 30827}, CheckStatus::Valid, 0, nullptr},
    {"Year30828", "Perez", "", "Juan", {1, 1, 30828}, CheckStatus::Refused, 108, kWrongDateMessage},
    // The value is tested as read; a part past the 16 bits of a SYSTEMTIME field is a
    // wrong date, not the date its low 16 bits would give, whatever the platform says.
    {"DayOf65536IsWrongNotMissing", "Perez", "", "Juan", {65536, 1, 1980}, CheckStatus::Refused, 108, kWrongDateMessage},
    {"DayPast16BitsIsWrong", "Perez", "", "Juan", {65536 + 15, 1, 1980}, CheckStatus::Refused, 108, kWrongDateMessage},
    {"Day65550IsNotDay14", "Perez", "", "Juan", {65550, 7, 1985}, CheckStatus::Refused, 108, kWrongDateMessage},
    {"Month65543IsNotJuly", "Perez", "", "Juan", {14, 65543, 1985}, CheckStatus::Refused, 108, kWrongDateMessage},
    {"Year67537IsNot2001", "Perez", "", "Juan", {1, 1, 67537}, CheckStatus::Refused, 108, kWrongDateMessage},
    {"LargestPartsRead", "Perez", "", "Juan", {4294967295u, 4294967295u, 4294967295u}, CheckStatus::Refused, 108, kWrongDateMessage},
    {"MissingBeforeTooLarge", "Perez", "", "Juan", {65550, 0, 67537}, CheckStatus::Refused, 109, kMissingDateMessage},
};

class CheckPersonFieldsTest : public testing::TestWithParam<PersonCase> {};

TEST_P(CheckPersonFieldsTest, OutcomeAndFocus) {
  const PersonCase& c = GetParam();
  // Zeroed first, since the checker reads its texts from the request and adds the date and the
  // codes to it.
  PersonRequest request{};
  std::strcpy(request.paternalSurname, c.paternal);
  std::strcpy(request.maternalSurname, c.maternal);
  std::strcpy(request.givenNames, c.given);
  // The lenient platform leaves every refusal to the checker: 29 February 2001 passes the platform
  // and must still come back as a wrong date. Rows 13 and 0 are ordinary list choices that play no
  // part here.
  CheckOutcome outcome = CheckPersonFields(request, c.birth, 13, 0, LenientPlatform);
  EXPECT_EQ(outcome.status, c.status);
  if (c.status == CheckStatus::Refused) {
    EXPECT_EQ(outcome.focusId, c.focusId);
    EXPECT_STREQ(outcome.message, c.message);
  } else {
    // Only an accepted date is compared with the request; nothing is asserted about the date
    // fields after a refusal.
    EXPECT_EQ(request.birthDay, static_cast<uint16_t>(c.birth.day));
    EXPECT_EQ(request.birthMonth, c.birth.month);
    EXPECT_EQ(request.birthYear, c.birth.year);
  }
}

// The row's name becomes part of the test's name, so it must be unique in its table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Persons, CheckPersonFieldsTest, testing::ValuesIn(kPersonCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 1 January 1980 passes in the table above, so the refusal here can come only from the platform,
// and it is reported like a calendar error: wrong date, focus on the day.
TEST(CheckPersonFields, PlatformRefusalCounts) {
  PersonRequest request{};
  std::strcpy(request.paternalSurname, "Perez");
  std::strcpy(request.givenNames, "Juan");
  CheckOutcome outcome = CheckPersonFields(request, {1, 1, 1980}, 13, 0, RefusingPlatform);
  EXPECT_EQ(outcome.status, CheckStatus::Refused);
  EXPECT_EQ(outcome.focusId, 108);
  EXPECT_STREQ(outcome.message, kWrongDateMessage);
}

struct ListCase {
  std::string_view name;
  // Zero-based row of the state list; -1 is what Windows reports for a list without a selection.
  // That case is not refused: the request stays Valid with an empty state code.
  int stateRow;
  int sexRow;
  const char* stateCode;
  const char* sexLetter;
};
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }
// StateTable codes by row; row 0 of the sex list gives H, any other row M.
constexpr ListCase kListCases[] = {
    {"JaliscoHombre", 13, 0, "JC", "H"},  {"AguascalientesMujer", 0, 1, "AS", "M"},
    {"BornAbroad", 17, 0, "NE", "H"},      {"Zacatecas", 32, 1, "ZS", "M"},
    {"NoStateSelection", -1, 0, "", "H"},   {"SexRowBeyondList", 13, 5, "JC", "M"},
};

class ListSelectionTest : public testing::TestWithParam<ListCase> {};

TEST_P(ListSelectionTest, CodesFromTheRows) {
  const ListCase& c = GetParam();
  PersonRequest request{};
  std::strcpy(request.paternalSurname, "Perez");
  std::strcpy(request.givenNames, "Juan");
  // Has to be Valid before the codes are compared, so names and date are filled with values that
  // pass.
  ASSERT_EQ(CheckPersonFields(request, {1, 1, 1980}, c.stateRow, c.sexRow, LenientPlatform).status,
            CheckStatus::Valid);
  EXPECT_STREQ(request.stateCode, c.stateCode);
  EXPECT_STREQ(request.sexLetter, c.sexLetter);
}

INSTANTIATE_TEST_SUITE_P(Lists, ListSelectionTest, testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Like PersonCase, with a third outcome: an empty name means that no company was entered, which is
// neither an error nor a request.
struct CompanyCase {
  std::string_view name;
  const char* companyName;
  DateParts incorporation;
  // NoCompanyName also has an all-zero date and still expects NoCompany, so the name is looked at
  // before the date. Three blanks count as a name and go on to the date check.
  CheckStatus status;
  // The company's own date fields, 124 to 126, so that a refusal does not send the user to the
  // person's date.
  int focusId;
  const char* message;
};
void PrintTo(const CompanyCase& c, std::ostream* out) { *out << c.name; }
constexpr CompanyCase kCompanyCases[] = {
    {"NoCompanyName", "", {0, 0, 0}, CheckStatus::NoCompany, 0, nullptr},
    {"BlanksCountAsName", "   ", {1, 1, 1990}, CheckStatus::Valid, 0, nullptr},
    {"DayMissing", "Sonora Industrial SA", {0, 1, 1990}, CheckStatus::Refused, 124, kMissingDateMessage},
    {"MonthMissing", "Sonora Industrial SA", {1, 0, 1990}, CheckStatus::Refused, 125, kMissingDateMessage},
    {"YearMissing", "Sonora Industrial SA", {1, 1, 0}, CheckStatus::Refused, 126, kMissingDateMessage},
    {"Feb29NonLeapYear", "Sonora Industrial SA", {29, 2, 2001}, CheckStatus::Refused, 124, kWrongDateMessage},
    {"Feb29LeapYear", "Sonora Industrial SA", {29, 2, 2004}, CheckStatus::Valid, 0, nullptr},
    {"Year67537IsNot2001", "Sonora Industrial SA", {1, 3, 67537}, CheckStatus::Refused, 124, kWrongDateMessage},
    {"Day65550IsNotDay14", "Sonora Industrial SA", {65550, 3, 1995}, CheckStatus::Refused, 124, kWrongDateMessage},
};

class CheckCompanyFieldsTest : public testing::TestWithParam<CompanyCase> {};

TEST_P(CheckCompanyFieldsTest, OutcomeAndFocus) {
  const CompanyCase& c = GetParam();
  CompanyRequest request{};
  std::strcpy(request.companyName, c.companyName);
  CheckOutcome outcome = CheckCompanyFields(request, c.incorporation, LenientPlatform);
  EXPECT_EQ(outcome.status, c.status);
  // Refused and Valid are tested separately because NoCompany promises neither a message nor
  // stored date parts; for it the status is all that is checked.
  if (c.status == CheckStatus::Refused) {
    EXPECT_EQ(outcome.focusId, c.focusId);
    EXPECT_STREQ(outcome.message, c.message);
  }
  if (c.status == CheckStatus::Valid) {
    EXPECT_EQ(request.incorporationDay, c.incorporation.day);
    EXPECT_EQ(request.incorporationMonth, c.incorporation.month);
    EXPECT_EQ(request.incorporationYear, c.incorporation.year);
  }
}

INSTANTIATE_TEST_SUITE_P(Companies, CheckCompanyFieldsTest, testing::ValuesIn(kCompanyCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct NumberCase {
  std::string_view name;
  const char* text;
  // 0 stands for unreadable text as well as for a real zero, so "-5" or "abc" used as a date part
  // would be refused as missing, not as wrong. Reading stops at the first character that is not a
  // digit: "1 2" gives 1.
  uint32_t value;
};
void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.name; }
// How Windows' GetDlgItemInt reads an unsigned number from a dialog field.
constexpr NumberCase kNumberCases[] = {
    {"Digits", "1985", 1985},          {"LeadingZeros", "007", 7},
    {"LeadingBlanks", "   14", 14},    {"TrailingLetters", "7abc", 7},
    {"LettersOnly", "abc", 0},          {"Empty", "", 0},
    {"Zero", "00", 0},                  {"MinusSign", "-5", 0},
    {"PlusSign", "+5", 0},              {"LeadingTab", "\t5", 0},
    {"BlankInside", "1 2", 1},          {"Largest32Bit", "4294967295", 4294967295u},
    {"Past32Bits", "4294967296", 0},    {"FarPast32Bits", "99999999999999999999999", 0},
};

class ReadDatePartTest : public testing::TestWithParam<NumberCase> {};

// Of the two overflow rows, the long one proves more: 4294967296 would give 0 even by wrapping
// round at 32 bits, but the 23 nines would wrap to something else, so their 0 shows that overflow
// is detected.
TEST_P(ReadDatePartTest, ReadsLikeWindows) {
  EXPECT_EQ(ReadDatePart(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadDatePartTest, testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
