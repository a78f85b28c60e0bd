#pragma once

// Dates as the tool reads them: YYYY-MM-DD, checked by the Windows calendar rule.
#include <string_view>

enum class DateError { None, BadForm, NotInCalendar };

struct Date {
  int year, month, day;
};

// A four- or five-digit year (SYSTEMTIME years run to 30827), a two-digit month and day.
DateError ParseIsoDate(std::string_view text, Date& date);

const char* DateErrorText(DateError error);
