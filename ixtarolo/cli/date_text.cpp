/*
 * Turns date text into year, month and day in two stages, first the written form and then the
 * calendar, so that each kind of failure gets its own message.
 */
#include "ixtarolo/cli/date_text.h"

#include "ixtarolo/engine/calendar.h"

namespace {

bool ReadDigits(std::string_view text, int& value) {
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    // Callers pass at most five digits, so the value stays far inside an int.
    value = value * 10 + (c - '0');
  }
  return !text.empty();
}

}  // namespace

DateError ParseIsoDate(std::string_view text, Date& date) {
  // The year has four or five digits: the first dash stands at 4 or 5, and a dash before it
  // would fail the digits below.
  const size_t dash = text.size() > 4 && text[4] == '-'   ? 4
                      : text.size() > 5 && text[5] == '-' ? 5
                                                          : 0;
  if (dash == 0) {
    return DateError::BadForm;
  }
  const std::string_view rest = text.substr(dash + 1);
  // The size test must come first, as it makes rest[2] and both substr calls valid: "2024-1-05"
  // leaves "1-05", four characters, and stops here.
  if (rest.size() != 5 || rest[2] != '-' ||
      !ReadDigits(text.substr(0, dash), date.year) || !ReadDigits(rest.substr(0, 2), date.month) ||
      !ReadDigits(rest.substr(3, 2), date.day)) {
    return DateError::BadForm;
  }
  // The date is already filled in, even when the calendar refuses it.
  return IsCalendarDate(date.year, date.month, date.day) ? DateError::None
                                                         : DateError::NotInCalendar;
}

const char* DateErrorText(DateError error) {
  switch (error) {
    case DateError::BadForm: return "is not a date written YYYY-MM-DD";
    case DateError::NotInCalendar:
      return "is not a day of the calendar (years 1601 to 30827, the day must exist in its month)";
    case DateError::None: break;
  }
  return "is a date";
}
