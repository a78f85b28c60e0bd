// Any text as a date on the command line or in a batch row: accepted exactly when it is
// YYYY-MM-DD (or a five-digit year) naming a day of the Windows calendar, read back the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "ixtarolo/cli/date_text.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The form alone: four or five digits, a hyphen, two digits, a hyphen, two digits.
bool HasDateForm(std::string_view text) {
  if (text.size() != 10 && text.size() != 11) return false;
  const size_t dash = text.size() - 6;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool hyphenPlace = i == dash || i == dash + 3;
    if (hyphenPlace ? text[i] != '-' : !IsDigit(text[i])) return false;
  }
  return true;
}

// Gregorian days of a month, counted here rather than taken from the engine.
bool IsWindowsDay(int year, int month, int day) {
  if (year < 1601 || year > 30827 || month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int days = month == 2 ? (leap ? 29 : 28) : (month == 4 || month == 6 || month == 9 ||
                                                    month == 11) ? 30 : 31;
  return day <= days;
}

}  // namespace

// Any form: a date read is a day of the calendar and prints back, day first or ISO, as a text
// that reads as the same date; an ISO text reads as ParseIsoDate reads it.
void CheckAnyForm(std::string_view text) {
  Date date{-1, -1, -1};
  const DateError error = ParseDate(text, date);
  if (DateErrorText(error) == nullptr) std::abort();
  if (HasDateForm(text)) {
    Date iso{-1, -1, -1};
    if (error != ParseIsoDate(text, iso)) std::abort();
  }
  if (error != DateError::None) return;
  if (!IsWindowsDay(date.year, date.month, date.day)) std::abort();
  char printed[32];
  // Day first takes a year of four digits only; the five-digit ones print back as ISO.
  if (date.year <= 9999) {
    std::snprintf(printed, sizeof printed, "%02d/%02d/%04d", date.day, date.month, date.year);
  } else {
    std::snprintf(printed, sizeof printed, "%d-%02d-%02d", date.year, date.month, date.day);
  }
  Date again{-1, -1, -1};
  if (ParseDate(printed, again) != DateError::None || again.year != date.year ||
      again.month != date.month || again.day != date.day) {
    std::abort();
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckAnyForm(text);
  Date date{-1, -1, -1};
  const DateError error = ParseIsoDate(text, date);
  if (DateErrorText(error) == nullptr) std::abort();
  if (!HasDateForm(text)) {
    if (error != DateError::BadForm) std::abort();
    return 0;
  }
  if (error == DateError::BadForm) std::abort();
  // The parts as read must print back as the text.
  char printed[16];
  const int width = static_cast<int>(text.size()) - 6;
  std::snprintf(printed, sizeof printed, "%0*d-%02d-%02d", width, date.year, date.month, date.day);
  if (text != printed) std::abort();
  if ((error == DateError::None) != IsWindowsDay(date.year, date.month, date.day)) std::abort();
  return 0;
}
