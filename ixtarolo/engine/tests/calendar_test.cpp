/*
 * Runs IsCalendarDate over a table of dates, each with the verdict expected of it. Every row
 * becomes a test of its own, named after the row, so a failure points at the date that caused it.
 */
#include "ixtarolo/engine/calendar.h"

#include <gtest/gtest.h>

#include <string_view>

#include "ixtarolo/engine/tests/test_text.h"

namespace {

struct Case {
  std::string_view name;
  // Plain ints, so that rows can hold values such as -1 and 65535.
  int year, month, day;
  bool accepted;
};

// Expected values: what Windows' SystemTimeToFileTime accepts (Gregorian, 1601 to 30827).
constexpr Case kCases[] = {
    {"Feb29LeapYear2000", 2000, 2, 29, true},
    {"Feb29NonLeapYear2001", 2001, 2, 29, false},
    {"Feb29Century1900", 1900, 2, 29, false},
    {"Feb29LeapYear2004", 2004, 2, 29, true},
    {"Feb28NonLeapYear", 2001, 2, 28, true},
    {"Year1600BeforeFileTime", 1600, 12, 31, false},
    {"FirstDay1601", 1601, 1, 1, true},
    {"LastDay30827", 30827, 12, 31, true},
    {"Year30828", 30828, 1, 1, false},
    {"TwoDigitYear85", 85, 7, 14, false},
    {"DayZero", 1985, 7, 0, false},
    {"MonthZero", 1985, 0, 14, false},
    {"Month13", 1985, 13, 1, false},
    {"April31", 1985, 4, 31, false},
    {"April30", 1985, 4, 30, true},
    {"January31", 1985, 1, 31, true},
    {"January32", 1985, 1, 32, false},
    {"December31", 1999, 12, 31, true},
    {"NegativeDay", 1985, 1, -1, false},
    {"Day65535", 1985, 1, 65535, false},
};

class CalendarTest : public testing::TestWithParam<Case> {};

TEST_P(CalendarTest, AcceptsOnlyWindowsCalendarDates) {
  const Case& c = GetParam();
  // 1900 divides by 100 but not by 400 and has no 29 February, while 2000 has one. Year 85 is
  // taken literally, not as 1985, and so falls before 1601.
  EXPECT_EQ(IsCalendarDate(c.year, c.month, c.day), c.accepted);
}

// GoogleTest needs distinct names within a suite, so no two rows may share one.
INSTANTIATE_TEST_SUITE_P(Dates, CalendarTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
