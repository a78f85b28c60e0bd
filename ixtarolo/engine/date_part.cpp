#include "ixtarolo/engine/date_part.h"

#include <cstring>

namespace {

// The last two decimal digits of a value.
struct TwoDigitTable {
  char digits[100][2];
};

constexpr TwoDigitTable BuildTwoDigitTable() {
  TwoDigitTable table{};
  for (int value = 0; value < 100; ++value) {
    table.digits[value][0] = static_cast<char>('0' + value / 10);
    table.digits[value][1] = static_cast<char>('0' + value % 10);
  }
  return table;
}

constexpr TwoDigitTable kTwoDigits = BuildTwoDigitTable();

void WriteTwoDigits(unsigned value, char* out) {
  std::memcpy(out, kTwoDigits.digits[value % 100], 2);
}

}  // namespace

void DatePart(int year, int month, int day, char* digits) {
  // The third and fourth digits of the year written with at least four; a five-digit year
  // gives its middle pair. Month and day keep their last two digits so the stem keeps its
  // length even for values no calendar check would pass.
  unsigned y = year < 0 ? 0u : static_cast<unsigned>(year);
  while (y >= 10000) {
    y /= 10;
  }
  WriteTwoDigits(y, digits);
  WriteTwoDigits(month < 0 ? 0u : static_cast<unsigned>(month), digits + 2);
  WriteTwoDigits(day < 0 ? 0u : static_cast<unsigned>(day), digits + 4);
}
