/*
 * Turns typed text into a year, month and day, or names the reason it cannot. ParseDate tries the
 * fixed ten-character form first, then a day-first form when a separator stands at index 1 or 2,
 * and otherwise ParseIsoDate and a test for a plain number. Form is settled before the calendar is
 * asked, so IsCalendarDate sees only numbers read from digits. The parts are stored as they are
 * read, so date holds a usable day only when the result is None.
 */
#include "ixtarolo/cli/date_text.h"

#include "ixtarolo/engine/calendar.h"

namespace {

// Has no overflow check: the callers bound the length first, to five digits at most. Empty text
// returns false with value 0.
bool ReadDigits(std::string_view text, int& value) {
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return !text.empty();
}

// Builds no number, so a fraction of any length can be checked without overflow.
bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return !text.empty();
}

// YYYY-MM-DD, the form nearly every file writes, read in one straight pass: the date
// ParseIsoDate gives for it, without the search for separators. False for any other text.
bool ReadUsualIsoDate(std::string_view text, Date& date) {
  // The size test must come first: it keeps every fixed index below in range.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  const auto digit = [&](size_t place) {
    return static_cast<unsigned>(static_cast<unsigned char>(text[place])) - unsigned{'0'};
  };
  const unsigned y0 = digit(0), y1 = digit(1), y2 = digit(2), y3 = digit(3);
  const unsigned m0 = digit(5), m1 = digit(6), d0 = digit(8), d1 = digit(9);
  // A byte below '0' wraps round to a large value, so one bound checks both ends.
  if (y0 > 9 || y1 > 9 || y2 > 9 || y3 > 9 || m0 > 9 || m1 > 9 || d0 > 9 || d1 > 9) {
    return false;
  }
  date.year = static_cast<int>(((y0 * 10 + y1) * 10 + y2) * 10 + y3);
  date.month = static_cast<int>(m0 * 10 + m1);
  date.day = static_cast<int>(d0 * 10 + d1);
  return true;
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
  // 12024-01-05 has its dash at 5, which leaves "01-05": five characters with the second dash at
  // index 2.
  const std::string_view rest = text.substr(dash + 1);
  if (rest.size() != 5 || rest[2] != '-' ||
      !ReadDigits(text.substr(0, dash), date.year) || !ReadDigits(rest.substr(0, 2), date.month) ||
      !ReadDigits(rest.substr(3, 2), date.day)) {
    return DateError::BadForm;
  }
  return IsCalendarDate(date.year, date.month, date.day) ? DateError::None
                                                         : DateError::NotInCalendar;
}

DateError ParseDate(std::string_view text, Date& date) {
  if (ReadUsualIsoDate(text, date)) {
    return IsCalendarDate(date.year, date.month, date.day) ? DateError::None
                                                           : DateError::NotInCalendar;
  }
  const auto isSeparator = [&](size_t i) {
    return i < text.size() && (text[i] == '/' || text[i] == '-');
  };
  // 1-7-1985 gives 1 and 14/07/1985 gives 2; 0 means the text is not day first.
  const size_t first = isSeparator(1) ? 1 : isSeparator(2) ? 2 : 0;
  if (first == 0) {
    const DateError error = ParseIsoDate(text, date);
    // NotInCalendar is returned here too; only text of the wrong form can still be a plain number.
    if (error != DateError::BadForm) return error;
    // A number of days since 1900, perhaps with a time of day after the point.
    const std::string_view whole = text.substr(0, text.find_first_of(".,"));
    // "31242.5" splits into 31242 and 5, while "31242." fails because an empty fraction has no
    // digits. Without a point the sizes are equal, and substr is not called past the end.
    if (whole.size() <= 6 && AllDigits(whole) &&
        (whole.size() == text.size() || AllDigits(text.substr(whole.size() + 1)))) {
      return DateError::SpreadsheetNumber;
    }
    return DateError::BadForm;
  }
  const char separator = text[first];
  // Searching for the same character refuses mixed separators such as 14/07-1985.
  const size_t second = text.find(separator, first + 1);
  if (second == std::string_view::npos || second - first - 1 < 1 || second - first - 1 > 2 ||
      !ReadDigits(text.substr(0, first), date.day) ||
      !ReadDigits(text.substr(first + 1, second - first - 1), date.month)) {
    return DateError::BadForm;
  }
  const std::string_view year = text.substr(second + 1);
  if ((year.size() != 2 && year.size() != 4) || !ReadDigits(year, date.year)) {
    return DateError::BadForm;
  }
  // Comes before the calendar check, so 31/02/85 is reported for its year, not its day.
  if (year.size() == 2) return DateError::TwoDigitYear;
  return IsCalendarDate(date.year, date.month, date.day) ? DateError::None
                                                         : DateError::NotInCalendar;
}

const char* DateErrorText(DateError error) {
  switch (error) {
    case DateError::BadForm: return "is not a date written YYYY-MM-DD or DD/MM/YYYY";
    case DateError::TwoDigitYear:
      return "has a year of two digits: write the year with four digits";
    case DateError::SpreadsheetNumber:
      return "is a number: this is a spreadsheet date number; format the column as a date "
             "(AAAA-MM-DD or DD/MM/AAAA) before saving";
    case DateError::NotInCalendar:
      return "is not a day of the calendar (years 1601 to 30827, the day must exist in its month)";
    case DateError::None: break;
  }
  return "is a date";
}
