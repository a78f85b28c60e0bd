#include "zarerodi/shell/command_line.h"

namespace {

enum CharClass : uint8_t { kOrdinary, kEnd, kSeparator, kQuote };

constexpr CharClass ClassOf(int byte) {
  switch (byte) {
    case 0: return kEnd;
    case 9: case 10: case 13: case 32: case 44: return kSeparator;
    case 34: return kQuote;
    default: return kOrdinary;
  }
}

struct CharClassTable {
  CharClass entries[256];
};

constexpr CharClassTable MakeCharClassTable() {
  CharClassTable table{};
  for (int byte = 0; byte < 256; ++byte) table.entries[byte] = ClassOf(byte);
  return table;
}

// One class per byte value; bytes of 128 and above are ordinary.
constexpr CharClassTable CommandCharTable = MakeCharClassTable();

CharClass ClassAt(const unsigned char* p) { return CommandCharTable.entries[*p]; }

// Copies the argument starting at `p`; returns -1 when a quoted argument is not closed.
int32_t CopyArgument(const unsigned char* p, char* buffer) {
  int32_t length = 0;
  const bool quoted = ClassAt(p) == kQuote;
  if (quoted) ++p;
  for (;; ++p) {
    const CharClass c = ClassAt(p);
    if (c == kEnd) {
      buffer[length] = '\0';
      return quoted ? -1 : length;
    }
    if (c == kQuote || (!quoted && c == kSeparator)) break;
    if (length < kArgumentCapacity - 1) buffer[length++] = static_cast<char>(*p);
  }
  buffer[length] = '\0';
  return length;
}

}  // namespace

int32_t SplitCommandLine(const char* line, char* buffer, int32_t index) {
  buffer[0] = '\0';
  const unsigned char* p = reinterpret_cast<const unsigned char*>(line);
  for (int32_t number = 0;; ++number) {
    while (ClassAt(p) == kSeparator) ++p;
    if (ClassAt(p) == kEnd) return 0;
    if (number == index) return CopyArgument(p, buffer);
    // Pass over this argument; a closing quote ends it even without a separator behind.
    for (bool done = false; !done;) {
      switch (ClassAt(p)) {
        case kEnd: return 0;
        case kSeparator: ++p; done = true; break;
        case kQuote:
          for (++p; ClassAt(p) != kQuote; ++p) {
            if (ClassAt(p) == kEnd) return -1;
          }
          ++p;
          done = true;
          break;
        case kOrdinary: ++p; break;
      }
    }
  }
}

ArgumentResult ClassifyArgument(int32_t splitResult, const char* buffer) {
  if (splitResult < 0) return ArgumentResult::ArgMalformed;
  return buffer[0] == '\0' ? ArgumentResult::ArgMissing : ArgumentResult::ArgPresent;
}

uint32_t ParseDecimal(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  // A leading control code 2 marks a negative number; a typed line cannot carry it, and a
  // minus sign is not taken as one: window handles are never negative.
  const bool negative = *p == 2;
  if (negative) ++p;
  uint32_t value = 0;
  for (; *p != 0; ++p) value = value * 10u + (static_cast<uint32_t>(*p) - 48u);
  return negative ? 0u - value : value;
}

bool ReadWindowNumber(const char* text, uint32_t* value) {
  constexpr int kMostDigits = 10;
  uint64_t number = 0;
  int digits = 0;
  for (const char* p = text; *p != '\0'; ++p, ++digits) {
    if (*p < '0' || *p > '9' || digits == kMostDigits) return false;
    number = number * 10 + static_cast<uint64_t>(*p - '0');
  }
  if (digits == 0 || number > UINT32_MAX) return false;
  *value = static_cast<uint32_t>(number);
  return true;
}

StartOption ChooseStartOption(ArgumentResult result, const char* argument) {
  if (result == ArgumentResult::ArgMissing) return StartOption::Ask;
  if (result == ArgumentResult::ArgMalformed) return StartOption::Usage;
  if (argument[0] != '/' && argument[0] != '-') return StartOption::Usage;
  // Only the second character counts: /settings means the same as /s.
  switch (argument[1]) {
    case 'p': case 'P': return StartOption::Preview;
    case 's': case 'S': return StartOption::Saver;
    case 'c': case 'C': return StartOption::Configure;
    case 'r': case 'R': case 'd': case 'D': return StartOption::Play;
    default: return StartOption::Usage;
  }
}

const char* HandleInOption(const char* option) {
  if (option[0] == '\0' || option[1] == '\0' || option[2] != ':') return nullptr;
  return option + 3;
}
