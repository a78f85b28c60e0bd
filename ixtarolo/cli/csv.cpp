#include "ixtarolo/cli/csv.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kBufferSize = 1 << 16;
constexpr int kEnd = -1;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The end of the input, or a failed read, which ends it too.
void EndInput(CsvInput& input, const ReadResult& result) {
  input.ended = true;
  input.readError = result.error;
}

int Peek(CsvInput& input) {
  if (input.position == input.filled) {
    if (input.ended) return kEnd;
    const ReadResult result = input.read(input.context, input.buffer.data(), input.buffer.size());
    input.position = 0;
    input.filled = result.error == 0 ? result.count : 0;
    if (input.filled == 0) {
      EndInput(input, result);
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

// Reads until at least wanted bytes are unread in the buffer (no more than it holds), or
// the input ends; the unread bytes are moved to its start first.
void ReadAhead(CsvInput& input, size_t wanted) {
  std::memmove(input.buffer.data(), input.buffer.data() + input.position,
               input.filled - input.position);
  input.filled -= input.position;
  input.position = 0;
  wanted = std::min(wanted, input.buffer.size());
  while (input.filled < wanted && !input.ended) {
    const ReadResult result = input.read(input.context, input.buffer.data() + input.filled,
                                         input.buffer.size() - input.filled);
    if (result.error != 0 || result.count == 0) {
      EndInput(input, result);
    } else {
      input.filled += result.count;
    }
  }
}

// Collects a record's fields into its text, keeping none once it passes a bound.
struct RecordBuilder {
  CsvRecord& record;
  size_t fieldsStarted = 0;
  size_t limit = 0;  // the text size at which the field or the record is full

  void StartField() {
    if (record.overLimit == CsvLimit::None && fieldsStarted == kMaxCsvFields) {
      record.overLimit = CsvLimit::Fields;
    }
    ++fieldsStarted;
    limit = record.overLimit != CsvLimit::None
                ? 0
                : std::min(record.text.size() + kMaxCsvFieldBytes, kMaxCsvRecordBytes);
  }

  void Put(int c) {
    const char byte = static_cast<char>(c);
    if (record.text.size() < limit) {
      record.text += byte;
    } else {
      PutRun(&byte, 1);
    }
  }

  void PutRun(const char* bytes, size_t count) {
    const size_t room = limit > record.text.size() ? limit - record.text.size() : 0;
    record.text.append(bytes, count < room ? count : room);
    if (count > room && record.overLimit == CsvLimit::None) {
      record.overLimit = record.text.size() >= kMaxCsvRecordBytes ? CsvLimit::RecordBytes
                                                                  : CsvLimit::FieldBytes;
      limit = 0;
    }
  }

  void EndField() {
    if (record.overLimit == CsvLimit::None) record.ends.push_back(record.text.size());
  }

  // Views of the fields, once the text no longer moves.
  void Finish() {
    if (record.overLimit != CsvLimit::None) {
      record.fieldCount = 0;
      return;
    }
    record.fieldCount = record.ends.size();
    if (record.fields.size() < record.fieldCount) record.fields.resize(record.fieldCount);
    size_t start = 0;
    for (size_t i = 0; i < record.fieldCount; ++i) {
      record.fields[i] = std::string_view(record.text.data() + start, record.ends[i] - start);
      start = record.ends[i];
    }
  }
};

// Moves the buffered bytes up to the next one that `stops` into the field in one step: most
// fields are a plain name.
template <typename Stops>
void TakeRun(CsvInput& input, RecordBuilder& builder, Stops stops) {
  const char* start = input.buffer.data() + input.position;
  const char* end = input.buffer.data() + input.filled;
  const char* p = start;
  while (p < end && !stops(static_cast<unsigned char>(*p))) ++p;
  builder.PutRun(start, static_cast<size_t>(p - start));
  input.position += static_cast<size_t>(p - start);
}

}  // namespace

CsvInput MakeCsvInput(ReadFunction read, void* context) {
  CsvInput input;
  input.read = read;
  input.context = context;
  input.buffer.resize(kBufferSize);
  return input;
}

bool SkipByteOrderMark(CsvInput& input) {
  ReadAhead(input, kUtf8Mark.size());
  if (std::string_view(input.buffer.data(), input.filled).substr(0, kUtf8Mark.size()) !=
      kUtf8Mark) {
    return false;
  }
  input.position += kUtf8Mark.size();
  return true;
}

char DetectCsvDelimiter(CsvInput& input) {
  constexpr char kCandidates[] = {',', ';', '\t'};
  size_t counts[3] = {};
  bool quoted = false;
  size_t scanned = 0;
  ReadAhead(input, 1);
  for (;;) {
    for (; scanned < input.filled; ++scanned) {
      const char c = input.buffer[scanned];
      if (c == '"') quoted = !quoted;
      if (quoted) continue;
      if (c == '\n') break;
      for (int i = 0; i < 3; ++i) counts[i] += c == kCandidates[i];
    }
    if (scanned < input.filled || input.ended || input.filled == input.buffer.size()) break;
    ReadAhead(input, input.filled + 1);
  }
  int best = 0;
  for (int i = 1; i < 3; ++i) {
    if (counts[i] > counts[best]) best = i;
  }
  return kCandidates[best];
}

bool ReadCsvRecord(CsvInput& input, CsvRecord& record) {
  record.fieldCount = 0;
  record.strayQuoteField = -1;
  record.unterminated = false;
  record.blank = false;
  record.overLimit = CsvLimit::None;
  record.text.clear();
  record.ends.clear();
  if (Peek(input) == kEnd) {
    return false;
  }
  const int delimiter = static_cast<unsigned char>(input.delimiter);
  // True when c ends a field: the delimiter, the end of the input, or a line end (LF, or CR
  // and LF, whose LF is consumed here). A CR alone is data.
  const auto endsField = [&](int c) {
    if (c == delimiter || c == '\n' || c == kEnd) return true;
    if (c == '\r' && Peek(input) == '\n') {
      Next(input);
      return true;
    }
    return false;
  };
  const auto plainEnds = [delimiter](int c) {
    return c == delimiter || c == '\n' || c == '\r' || c == '"';
  };
  const auto quotedEnds = [](int c) { return c == '"'; };
  RecordBuilder builder{record};
  bool lineHadText = false;
  for (;;) {
    builder.StartField();
    const int fieldIndex = static_cast<int>(builder.fieldsStarted) - 1;
    int c = Next(input);
    if (c == '"') {
      lineHadText = true;
      for (;;) {
        c = Next(input);
        if (c == kEnd) {
          builder.EndField();
          builder.Finish();
          record.unterminated = true;
          return true;
        }
        if (c == '"') {
          if (Peek(input) != '"') break;
          Next(input);
        }
        builder.Put(c);
        TakeRun(input, builder, quotedEnds);
      }
      c = Next(input);
      // Text between a closing quote and the next delimiter is kept, but the row is flagged.
      if (!endsField(c)) {
        if (record.strayQuoteField < 0) record.strayQuoteField = fieldIndex;
        do {
          builder.Put(c);
          c = Next(input);
        } while (!endsField(c));
      }
      builder.EndField();
      if (c == delimiter) continue;
      builder.Finish();
      return true;
    }
    while (!endsField(c)) {
      lineHadText = true;
      if (c == '"' && record.strayQuoteField < 0) {
        record.strayQuoteField = fieldIndex;
      }
      builder.Put(c);
      TakeRun(input, builder, plainEnds);
      c = Next(input);
    }
    builder.EndField();
    if (c == delimiter) {
      lineHadText = true;
      continue;
    }
    builder.Finish();
    record.blank = !lineHadText;
    return true;
  }
}

void AppendCsvField(std::string& line, std::string_view field, char delimiter) {
  bool needsQuotes = false;
  for (char c : field) {
    needsQuotes = needsQuotes || c == delimiter || c == '"' || c == '\r' || c == '\n';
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
