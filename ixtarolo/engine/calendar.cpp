/*
 * Decides whether a date exists, from a table of month lengths and the leap year rule.
 */
#include "ixtarolo/engine/calendar.h"

namespace {

constexpr int kFirstYear = 1601;   // FILETIME starts on 1 January 1601
constexpr int kLastYear = 30827;   // SYSTEMTIME's last whole year

constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsLeapYear(int year) {
  // Century years need division by 400: 2000 is a leap year, 1900 is not.
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

bool IsCalendarDate(int year, int month, int day) {
  // The month is checked first because it indexes the table below.
  if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1) {
    return false;
  }
  int length = kDaysInMonth[month - 1];
  if (month == 2 && IsLeapYear(year)) {
    length = 29;
  }
  return day <= length;
}
