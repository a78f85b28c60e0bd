#include "ixtarolo/shell/command_argument.h"

#include "ixtarolo/engine/identifiers.h"

namespace {

constexpr unsigned char kQuotedBlank = 0xFE;  // a byte that also stands for a blank

struct Cursor {
  const char* at;
  bool inQuotes;
};

// A separator is a blank or tab outside quotes.
bool AtSeparator(const Cursor& cursor) {
  return !cursor.inQuotes && (*cursor.at == ' ' || *cursor.at == '\t');
}

void Advance(Cursor& cursor) {
  if (*cursor.at == '"') cursor.inQuotes = !cursor.inQuotes;
  ++cursor.at;
}

}  // namespace

int ExtractCommandArgument(const char* commandLine, int n, char* output) {
  int quotes = 0;
  for (const char* at = commandLine; *at != '\0'; ++at) quotes += *at == '"';
  if (quotes % 2 != 0) return kArgumentMalformed;

  Cursor cursor{commandLine, false};
  while (AtSeparator(cursor)) Advance(cursor);
  for (int index = 0; index < n; ++index) {
    while (*cursor.at != '\0' && !AtSeparator(cursor)) Advance(cursor);
    if (*cursor.at == '\0') {
      output[0] = '\0';
      return kArgumentMissing;
    }
    // A run of blanks at the very end still separates: an empty argument follows it.
    while (AtSeparator(cursor)) Advance(cursor);
  }

  // Read in place, with no working copy that a long line could overrun; the argument is
  // cut to what the 260-byte field holds.
  int length = 0;
  while (*cursor.at != '\0' && !AtSeparator(cursor)) {
    unsigned char c = static_cast<unsigned char>(*cursor.at);
    bool quoted = cursor.inQuotes;
    Advance(cursor);
    if (c == '"' || length == kFieldSize - 1) continue;
    if (c == kQuotedBlank || (quoted && c == '\t')) c = ' ';
    output[length++] = static_cast<char>(c);
  }
  output[length] = '\0';
  return length == 0 ? kArgumentEmpty : kArgumentPresent;
}
