#include "ixtarolo/cli/csv.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>


namespace {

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

// Moves the unread bytes to the start of the buffer.
void Compact(CsvInput& input) {
  std::memmove(input.buffer.data(), input.buffer.data() + input.position,
               input.filled - input.position);
  input.filled -= input.position;
  input.position = 0;
}

// One read into the room after the buffered bytes (there is some).
void ReadOnce(CsvInput& input) {
  const ReadResult result = input.read(input.context, input.buffer.data() + input.filled,
                                       input.buffer.size() - input.filled);
  if (result.error != 0 || result.count == 0) {
    EndInput(input, result);
  } else {
    input.filled += result.count;
  }
}

// Reads until at least wanted bytes are unread in the buffer (no more than it holds), or
// the input ends; the unread bytes are moved to its start first.
void ReadAhead(CsvInput& input, size_t wanted) {
  Compact(input);
  wanted = std::min(wanted, input.buffer.size());
  while (input.filled < wanted && !input.ended) ReadOnce(input);
}

// Takes a record without any quote or CR but its line end's in one piece, as most are: its fields are views of the
// buffer. False, with nothing consumed, for any other record, which is then read byte by
// byte. Reads only while the buffer holds no whole line, as the byte reader would.
bool ReadPlainRecord(CsvInput& input, CsvRecord& record) {
  const char* newline;
  for (;;) {
    newline = static_cast<const char*>(std::memchr(input.buffer.data() + input.position, '\n',
                                                   input.filled - input.position));
    if (newline != nullptr) break;
    if (input.ended || (input.position == 0 && input.filled == input.buffer.size())) {
      return false;
    }
    Compact(input);
    ReadOnce(input);
  }
  const char* start = input.buffer.data() + input.position;
  size_t length = static_cast<size_t>(newline - start);
  // A plain line this short passes no byte bound; only the count of fields is left to check.
  if (length > kMaxCsvFieldBytes) return false;
  const size_t lineEnd = length + 1;
  if (length > 0 && start[length - 1] == '\r') --length;
  const size_t most = std::min(length, kMaxCsvFields) + 1;
  if (record.fields.size() < most) record.fields.resize(most);
  std::string_view* fields = record.fields.data();
  const char delimiter = input.delimiter;
  const char* fieldStart = start;
  size_t count = 0;
  const auto endField = [&](size_t at) {
    fields[count++] = std::string_view(fieldStart, static_cast<size_t>(start + at - fieldStart));
    fieldStart = start + at + 1;
  };
  // Sixteen bytes at a time: field ends are too irregular for a branch on every byte. The
  // last sixteen of a longer line are read again from its end, their bytes already seen
  // shifted out.
  const __m128i delimiters = _mm_set1_epi8(delimiter);
  const __m128i quoteBytes = _mm_set1_epi8('"');
  const __m128i crBytes = _mm_set1_epi8('\r');
  // Quotes, and CRs, which a plain line written back as it was read must not hold.
  unsigned quotes = 0;
  size_t i = 0;
  const auto endFields = [&](size_t at, unsigned ends) {
    for (; ends != 0; ends &= ends - 1) {
      if (count == kMaxCsvFields) return false;  // the byte reader flags the record
      endField(at + static_cast<size_t>(__builtin_ctz(ends)));
    }
    return true;
  };
  for (; i + 16 <= length; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + i));
    quotes |= static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
        _mm_cmpeq_epi8(bytes, quoteBytes), _mm_cmpeq_epi8(bytes, crBytes))));
    if (!endFields(i, static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, delimiters))))) {
      return false;
    }
  }
  if (i < length && length >= 16) {
    const size_t last = length - 16;
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + last));
    const unsigned seen = static_cast<unsigned>(i - last);
    quotes |= static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
                  _mm_cmpeq_epi8(bytes, quoteBytes), _mm_cmpeq_epi8(bytes, crBytes)))) >>
              seen;
    const unsigned ends =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, delimiters))) >> seen << seen;
    if (!endFields(last, ends)) return false;
    i = length;
  }
  for (; i < length; ++i) {
    quotes |= start[i] == '"' || start[i] == '\r';
    if (start[i] != delimiter) continue;
    if (count == kMaxCsvFields) return false;
    endField(i);
  }
  if (quotes != 0 || count == kMaxCsvFields) return false;
  endField(length);
  input.position += lineEnd;
  record.fieldCount = count;
  record.blank = length == 0;
  record.plain = true;
  record.plainLine = std::string_view(start, length);
  return true;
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

// In the states where a byte of some class stays in the state as text, a run of such bytes
// is moved into the field in one step: most fields are a plain name.
constexpr bool IsRun(int state, int byteClass) {
  return kCsvRules[state][byteClass].next == state &&
         kCsvRules[state][byteClass].actions == kCsvKeep;
}

void TakeRun(CsvInput& input, RecordBuilder& builder, int state) {
  const char* start = input.buffer.data() + input.position;
  const char* end = input.buffer.data() + input.filled;
  const char delimiter = input.delimiter;
  const char* p = start;
  if (state == kCsvQuoted) {
    static_assert(IsRun(kCsvQuoted, kCsvData) && !IsRun(kCsvQuoted, kCsvQuote), "quoted runs");
    p = static_cast<const char*>(std::memchr(start, '"', static_cast<size_t>(end - start)));
    if (p == nullptr) p = end;
  } else {
    while (p < end && IsRun(state, ClassOfCsvByte(static_cast<unsigned char>(*p), delimiter))) ++p;
  }
  builder.PutRun(start, static_cast<size_t>(p - start));
  input.position += static_cast<size_t>(p - start);
}

// Reads one record through kCsvRules; with runs, plain text is taken a run at a time.
bool ReadByRules(CsvInput& input, CsvRecord& record, bool runs) {
  if (Peek(input) == kEnd) return false;
  const char delimiter = input.delimiter;
  RecordBuilder builder{record};
  builder.StartField();
  int state = kCsvFieldStart;
  bool quoted = false;
  for (;;) {
    if (runs && (state == kCsvUnquoted || state == kCsvQuoted)) TakeRun(input, builder, state);
    const int c = Next(input);
    const int byteClass =
        c == kEnd ? kCsvEnd : ClassOfCsvByte(static_cast<unsigned char>(c), delimiter);
    const CsvStep step = kCsvRules[state][byteClass];
    const int actions = step.actions;
    if ((actions & kCsvStray) != 0 && record.strayQuoteField < 0) {
      record.strayQuoteField = static_cast<int>(builder.fieldsStarted) - 1;
    }
    if ((actions & kCsvKeepCr) != 0) builder.Put('\r');
    if ((actions & kCsvKeep) != 0) builder.Put(c);
    if ((actions & kCsvOpenQuote) != 0) quoted = true;
    if ((actions & (kCsvEndField | kCsvEndRecord)) != 0) builder.EndField();
    if ((actions & kCsvEndRecord) != 0) {
      builder.Finish();
      record.unterminated = (actions & kCsvUnterminated) != 0;
      // An empty line: one field, no text, not even a pair of quotes.
      record.blank = !quoted && record.fieldCount == 1 && record.fields[0].empty();
      return true;
    }
    if ((actions & kCsvEndField) != 0) builder.StartField();
    state = step.next;
  }
}

}  // namespace

CsvInput MakeCsvInput(ReadFunction read, void* context, size_t bufferSize) {
  CsvInput input;
  input.read = read;
  input.context = context;
  input.buffer.resize(bufferSize);
  return input;
}

size_t ReadMoreCsvInput(CsvInput& input) {
  Compact(input);
  const size_t before = input.filled;
  ReadOnce(input);
  return input.filled - before;
}

namespace {

int StepState(int state, char c, char delimiter) {
  return kCsvRules[state][ClassOfCsvByte(static_cast<unsigned char>(c), delimiter)].next;
}

}  // namespace

CsvScan ScanCsvRecordsByteByByte(CsvScanner& scanner, const char* bytes, size_t size,
                                 size_t enough) {
  CsvScan scan{0, 0, 0};
  size_t i = 0;
  while (i < size && (scan.records == 0 || scan.wholeEnd < enough)) {
    const int byteClass = ClassOfCsvByte(static_cast<unsigned char>(bytes[i]), scanner.delimiter);
    const CsvStep step = kCsvRules[scanner.state][byteClass];
    scanner.state = step.next;
    ++i;
    if ((step.actions & kCsvEndRecord) != 0) {
      scan.wholeEnd = i;
      ++scan.records;
    }
  }
  scan.scanned = i;
  return scan;
}

CsvScan ScanCsvRecords(CsvScanner& scanner, const char* bytes, size_t size, size_t enough) {
  CsvScan scan{0, 0, 0};
  size_t i = 0;
  size_t quoteAt = 0;  // the next quote at or after i, or size; found again once passed
  bool quoteKnown = false;
  const __m128i lineFeeds = _mm_set1_epi8('\n');
  while (i < size && (scan.records == 0 || scan.wholeEnd < enough)) {
    if (scanner.state == kCsvQuoted) {
      // Quoted text runs to the next quote, line feeds and all.
      const char* quote = static_cast<const char*>(std::memchr(bytes + i, '"', size - i));
      i = quote != nullptr ? static_cast<size_t>(quote - bytes) + 1 : size;
      if (quote != nullptr) scanner.state = kCsvAfterQuote;
      continue;
    }
    if (!quoteKnown || quoteAt < i) {
      const char* quote = static_cast<const char*>(std::memchr(bytes + i, '"', size - i));
      quoteAt = quote != nullptr ? static_cast<size_t>(quote - bytes) : size;
      quoteKnown = true;
    }
    // Around quotes, one step of the rules at a time.
    if (scanner.state == kCsvAfterQuote || scanner.state == kCsvAfterQuoteCr || quoteAt == i) {
      const int byteClass = ClassOfCsvByte(static_cast<unsigned char>(bytes[i]), scanner.delimiter);
      const CsvStep step = kCsvRules[scanner.state][byteClass];
      scanner.state = step.next;
      ++i;
      if ((step.actions & kCsvEndRecord) != 0) {
        scan.wholeEnd = i;
        ++scan.records;
      }
      continue;
    }
    // Outside quotes, up to the next quote, every line feed ends a record: those that end
    // before `enough` are counted sixteen bytes at a time, the one that reaches it is found.
    const size_t start = i;
    const size_t counted = std::max(start, std::min(quoteAt, enough > 0 ? enough - 1 : 0));
    for (; i + 16 <= counted; i += 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
      const unsigned ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, lineFeeds)));
      if (ends == 0) continue;
      scan.records += __builtin_popcount(ends);
      scan.wholeEnd = i + static_cast<size_t>(31 - __builtin_clz(ends)) + 1;
    }
    for (; i < counted; ++i) {
      if (bytes[i] != '\n') continue;
      ++scan.records;
      scan.wholeEnd = i + 1;
    }
    if (i < quoteAt) {
      const char* newline = static_cast<const char*>(std::memchr(bytes + i, '\n', quoteAt - i));
      if (newline != nullptr) {
        i = static_cast<size_t>(newline - bytes) + 1;
        scan.wholeEnd = i;
        ++scan.records;
      } else {
        i = quoteAt;
      }
    }
    // Without quotes the state after the run is the one its last byte leads to from any
    // state outside quotes.
    scanner.state = StepState(kCsvUnquoted, bytes[i - 1], scanner.delimiter);
  }
  scan.scanned = i;
  return scan;
}

size_t CloseCutCsvRecord(int state, bool unterminated, char delimiter, char* out) {
  size_t count = 0;
  if (unterminated) {
    // A quote that opens a field (or doubles one just closed) leaves it open; elsewhere a
    // delimiter first starts a field that one can open.
    if (state == kCsvQuoted) return 0;
    if (StepState(state, '"', delimiter) != kCsvQuoted) out[count++] = delimiter;
    out[count++] = '"';
    return count;
  }
  if (state == kCsvQuoted) out[count++] = '"';
  out[count++] = '\n';
  return count;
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

bool StartsWithUtf16Mark(CsvInput& input) {
  ReadAhead(input, 2);
  if (input.filled < 2) return false;
  const unsigned char first = static_cast<unsigned char>(input.buffer[0]);
  const unsigned char second = static_cast<unsigned char>(input.buffer[1]);
  return (first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF);
}

bool EndsLinesWithCrAlone(CsvInput& input) {
  bool quoted = false;
  size_t scanned = 0;
  ReadAhead(input, 1);
  for (;;) {
    for (; scanned < input.filled; ++scanned) {
      const char c = input.buffer[scanned];
      if (c == '"') quoted = !quoted;
      if (quoted) continue;
      if (c == '\n') return false;
      if (c != '\r') continue;
      // The byte after the CR decides; read it when it is not here yet.
      if (scanned + 1 == input.filled && !input.ended && input.filled < input.buffer.size()) {
        ReadAhead(input, input.filled + 1);
      }
      return scanned + 1 == input.filled || input.buffer[scanned + 1] != '\n';
    }
    if (input.ended || input.filled == input.buffer.size()) return false;
    ReadAhead(input, input.filled + 1);
  }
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

namespace {

void ClearRecord(CsvRecord& record) {
  record.fieldCount = 0;
  record.strayQuoteField = -1;
  record.unterminated = false;
  record.blank = false;
  record.overLimit = CsvLimit::None;
  record.plain = false;
  record.plainLine = {};
  record.text.clear();
  record.ends.clear();
}

}  // namespace

bool ReadCsvRecord(CsvInput& input, CsvRecord& record) {
  ClearRecord(record);
  return ReadPlainRecord(input, record) || ReadByRules(input, record, true);
}

bool ReadCsvRecordByteByByte(CsvInput& input, CsvRecord& record) {
  ClearRecord(record);
  return ReadByRules(input, record, false);
}

size_t CsvFieldSize(std::string_view field, char delimiter) {
  bool needsQuotes = false;
  size_t quotes = 0;
  for (char c : field) {
    needsQuotes = needsQuotes || c == delimiter || c == '\r' || c == '\n';
    quotes += c == '"';
  }
  return needsQuotes || quotes > 0 ? field.size() + quotes + 2 : field.size();
}

char* WriteCsvField(char* out, std::string_view field, char delimiter) {
  if (CsvFieldSize(field, delimiter) == field.size()) {
    std::memcpy(out, field.data(), field.size());
    return out + field.size();
  }
  *out++ = '"';
  for (char c : field) {
    if (c == '"') *out++ = '"';
    *out++ = c;
  }
  *out++ = '"';
  return out;
}

void AppendCsvField(std::string& line, std::string_view field, char delimiter) {
  const size_t start = line.size();
  line.resize(start + CsvFieldSize(field, delimiter));
  WriteCsvField(&line[start], field, delimiter);
}
