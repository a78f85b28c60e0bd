/*
 * Runs ParseIsoDate over a table of texts and checks the DateError each one gives. The year, month
 * and day are compared only for rows that should parse, so the table alone decides what is
 * covered.
 */
#include "ixtarolo/cli/date_text.h"

#include <gtest/gtest.h>

#include <string_view>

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

}  // namespace
