#include "ixtarolo/cli/csv.h"

namespace {

constexpr size_t kBufferSize = 1 << 16;
constexpr int kEnd = -1;

int Peek(CsvInput& input) {
  if (input.position == input.filled) {
    if (input.ended) return kEnd;
    input.filled = input.read(input.context, input.buffer.data(), input.buffer.size());
    input.position = 0;
    if (input.filled == 0) {
      input.ended = true;
      return kEnd;
    }
  }
  return static_cast<unsigned char>(input.buffer[input.position]);
}

int Next(CsvInput& input) {
  const int c = Peek(input);
  if (c != kEnd) ++input.position;
  return c;
}

// True when c ends a field: a comma, the end of the input, or a line end (LF, or CR and LF,
// whose LF is consumed here). A CR alone is data.
bool EndsField(CsvInput& input, int c) {
  if (c == ',' || c == '\n' || c == kEnd) return true;
  if (c == '\r' && Peek(input) == '\n') {
    Next(input);
    return true;
  }
  return false;
}

std::string& NewField(CsvRecord& record) {
  if (record.fieldCount == record.fields.size()) {
    record.fields.emplace_back();
  }
  std::string& field = record.fields[record.fieldCount++];
  field.clear();
  return field;
}

}  // namespace

CsvInput MakeCsvInput(size_t (*read)(void*, char*, size_t), void* context) {
  CsvInput input;
  input.read = read;
  input.context = context;
  input.buffer.resize(kBufferSize);
  return input;
}

bool ReadCsvRecord(CsvInput& input, CsvRecord& record) {
  record.fieldCount = 0;
  record.strayQuoteField = -1;
  record.unterminated = false;
  record.blank = false;
  if (Peek(input) == kEnd) {
    return false;
  }
  bool lineHadText = false;
  for (;;) {
    std::string& field = NewField(record);
    const int fieldIndex = static_cast<int>(record.fieldCount) - 1;
    int c = Next(input);
    if (c == '"') {
      lineHadText = true;
      for (;;) {
        c = Next(input);
        if (c == kEnd) {
          record.unterminated = true;
          return true;
        }
        if (c == '"') {
          if (Peek(input) != '"') break;
          Next(input);
        }
        field += static_cast<char>(c);
      }
      c = Next(input);
      // Text between a closing quote and the next comma is kept, but the row is flagged.
      if (!EndsField(input, c)) {
        if (record.strayQuoteField < 0) record.strayQuoteField = fieldIndex;
        do {
          field += static_cast<char>(c);
          c = Next(input);
        } while (!EndsField(input, c));
      }
      if (c == ',') continue;
      return true;
    }
    while (!EndsField(input, c)) {
      lineHadText = true;
      if (c == '"' && record.strayQuoteField < 0) {
        record.strayQuoteField = fieldIndex;
      }
      field += static_cast<char>(c);
      c = Next(input);
    }
    if (c == ',') {
      lineHadText = true;
      continue;
    }
    record.blank = !lineHadText;
    return true;
  }
}

void AppendCsvField(std::string& line, std::string_view field) {
  bool needsQuotes = false;
  for (char c : field) {
    needsQuotes = needsQuotes || c == ',' || c == '"' || c == '\r' || c == '\n';
  }
  if (!needsQuotes) {
    line += field;
    return;
  }
  line += '"';
  for (char c : field) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}
