#include "ixtarolo/cli/date_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ixtarolo/engine/tests/test_text.h"

namespace {

struct Case {
  std::string_view name;
  std::string_view text;
  DateError error;
  // Read only when error is None. The zeros in the failing rows are fillers: nothing here checks
  // what a refused text leaves in the Date.
  int year, month, day;
};

// Expected values: the form YYYY-MM-DD (five-digit years up to 30827) and the Windows calendar.
constexpr Case kCases[] = {
    {"Plain", "1985-07-14", DateError::None, 1985, 7, 14},
    {"LeapDay2000", "2000-02-29", DateError::None, 2000, 2, 29},
    {"FiveDigitYear", "30827-12-31", DateError::None, 30827, 12, 31},
    {"Feb29NonLeapYear", "2001-02-29", DateError::NotInCalendar, 0, 0, 0},
    {"Year1600", "1600-01-01", DateError::NotInCalendar, 0, 0, 0},
    {"Year30828", "30828-01-01", DateError::NotInCalendar, 0, 0, 0},
    {"Month13", "1985-13-01", DateError::NotInCalendar, 0, 0, 0},
    {"DayZero", "1985-07-00", DateError::NotInCalendar, 0, 0, 0},
    {"OneDigitMonth", "1985-7-14", DateError::BadForm, 0, 0, 0},
    {"TwoDigitYear", "85-07-14", DateError::BadForm, 0, 0, 0},
    {"DayFirst", "14/07/1985", DateError::BadForm, 0, 0, 0},
    {"TrailingText", "1985-07-14x", DateError::BadForm, 0, 0, 0},
    {"SignedNumbers", "1985-+7-14", DateError::BadForm, 0, 0, 0},
    {"Empty", "", DateError::BadForm, 0, 0, 0},
};

class ParseIsoDateTest : public testing::TestWithParam<Case> {};

TEST_P(ParseIsoDateTest, Parses) {
  const Case& c = GetParam();
  // Zeroed first because EXPECT_EQ does not stop the test: if a good row is refused, the fields
  // are still read below.
  Date date{};
  EXPECT_EQ(ParseIsoDate(c.text, date), c.error);
  if (c.error == DateError::None) {
    EXPECT_EQ(date.year, c.year);
    EXPECT_EQ(date.month, c.month);
    EXPECT_EQ(date.day, c.day);
  }
}

INSTANTIATE_TEST_SUITE_P(Dates, ParseIsoDateTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// ParseDate takes the usual form YYYY-MM-DD in one pass: every text ParseIsoDate reads, it
// reads alike, and the usual form with a bad byte in any place it refuses, as ParseIsoDate.
TEST(ParseDateTest, ReadsIsoFormAsParseIsoDate) {
  std::vector<std::string> read;
  for (const Case& c : kCases) {
    if (c.error != DateError::BadForm) read.emplace_back(c.text);
  }
  for (const char* text : {"1999-19-39", "9999-09-09", "0000-00-00", "2004-02-29"}) {
    read.emplace_back(text);
  }
  for (const std::string& text : read) {
    Date iso{-1, -1, -1};
    Date any{-1, -1, -1};
    const DateError error = ParseIsoDate(text, iso);
    ASSERT_NE(error, DateError::BadForm) << text;
    EXPECT_EQ(ParseDate(text, any), error) << text;
    EXPECT_EQ(any.year, iso.year) << text;
    EXPECT_EQ(any.month, iso.month) << text;
    EXPECT_EQ(any.day, iso.day) << text;
  }
  for (size_t place = 0; place < 10; ++place) {
    for (const char bad : {'/', ':', 'a', '\0'}) {
      std::string text = "2004-02-29";
      text[place] = bad;
      Date date{};
      EXPECT_EQ(ParseIsoDate(text, date), DateError::BadForm) << text;
      EXPECT_EQ(ParseDate(text, date), DateError::BadForm) << text;
    }
  }
}

// Expected values: the ISO cases above where ParseDate reads them alike, and the day-first
// forms a spreadsheet in Mexico shows (the calculator's order, DD MM AAAA), with a year of
// four digits; a year of two digits and a date saved as the spreadsheet's day number are
// refused with their own errors.
constexpr Case kAnyFormCases[] = {
    {"Iso", "1985-07-14", DateError::None, 1985, 7, 14},
    {"IsoFiveDigitYear", "30827-12-31", DateError::None, 30827, 12, 31},
    {"IsoFeb29NonLeapYear", "2001-02-29", DateError::NotInCalendar, 0, 0, 0},
    {"Slashes", "14/07/1985", DateError::None, 1985, 7, 14},
    {"Dashes", "14-07-1985", DateError::None, 1985, 7, 14},
    {"OneDigitDayAndMonth", "1/7/1985", DateError::None, 1985, 7, 1},
    {"SlashesFeb29NonLeapYear", "29/02/2001", DateError::NotInCalendar, 0, 0, 0},
    {"SlashesLeapDay", "29/02/2000", DateError::None, 2000, 2, 29},
    {"MonthFirstIsRefusedByTheCalendar", "07/14/1985", DateError::NotInCalendar, 0, 0, 0},
    {"MixedSeparators", "14/07-1985", DateError::BadForm, 0, 0, 0},
    {"TwoDigitYear", "14/07/85", DateError::TwoDigitYear, 0, 0, 0},
    {"TwoDigitYearDashes", "14-07-85", DateError::TwoDigitYear, 0, 0, 0},
    {"ThreeDigitYear", "14/07/985", DateError::BadForm, 0, 0, 0},
    {"FiveDigitYearDayFirst", "14/07/19850", DateError::BadForm, 0, 0, 0},
    {"SpreadsheetNumber", "31242", DateError::SpreadsheetNumber, 0, 0, 0},
    {"SpreadsheetNumberWithTime", "31242.5", DateError::SpreadsheetNumber, 0, 0, 0},
    {"YearFirstWithTwoDigits", "85-07-14", DateError::TwoDigitYear, 0, 0, 0},
    {"ThreeDigitDay", "140/07/1985", DateError::BadForm, 0, 0, 0},
    {"TrailingText", "14/07/1985x", DateError::BadForm, 0, 0, 0},
    {"YearOfManyDigits", "02-02-033333333333333333333", DateError::BadForm, 0, 0, 0},
    {"NumberWithALongFraction", "31242.333333333333333333", DateError::SpreadsheetNumber, 0, 0, 0},
    {"Empty", "", DateError::BadForm, 0, 0, 0},
};

class ParseDateTest : public testing::TestWithParam<Case> {};

TEST_P(ParseDateTest, Parses) {
  const Case& c = GetParam();
  Date date{};
  EXPECT_EQ(ParseDate(c.text, date), c.error);
  if (c.error == DateError::None) {
    EXPECT_EQ(date.year, c.year);
    EXPECT_EQ(date.month, c.month);
    EXPECT_EQ(date.day, c.day);
  }
}

INSTANTIATE_TEST_SUITE_P(Dates, ParseDateTest, testing::ValuesIn(kAnyFormCases),
                         [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
