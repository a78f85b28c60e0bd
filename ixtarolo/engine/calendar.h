#pragma once

// True for a date the Windows calendar accepts: Gregorian, years 1601 to 30827,
// month 1 to 12, and a day that exists in that month.
bool IsCalendarDate(int year, int month, int day);
