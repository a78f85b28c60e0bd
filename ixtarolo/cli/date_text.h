#pragma once

// Dates as the tool reads them: YYYY-MM-DD, or day first as spreadsheets in Mexico show them
// (DD/MM/YYYY, DD-MM-YYYY: the calculator's own order), checked by the Windows calendar rule.
#include <string_view>

enum class DateError {
  None,
  BadForm,
  NotInCalendar,
  TwoDigitYear,       // 14/07/85: which century is not said
  SpreadsheetNumber,  // 31242: a spreadsheet's count of days, saved unformatted
};

struct Date {
  int year, month, day;
};

// A four- or five-digit year (SYSTEMTIME years run to 30827), a two-digit month and day.
DateError ParseIsoDate(std::string_view text, Date& date);

// ParseIsoDate, or a day and a month of one or two digits, a four-digit year, all joined by
// slashes or all by dashes (14/07/1985, 1-7-1985). A year of two digits and a plain number
// are refused with their own errors.
DateError ParseDate(std::string_view text, Date& date);

const char* DateErrorText(DateError error);
