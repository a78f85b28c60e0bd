#pragma once

// Comma-separated values as RFC 4180 writes them: fields in double quotes may hold commas,
// line breaks and doubled quotes. Spreadsheets in Spanish-language locales put a semicolon
// (or a tab) where the comma goes; the delimiter is a setting of the input. Records are read
// one at a time from any byte source.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct ReadResult {
  size_t count;  // bytes read; 0 with no error at the end of the input
  int error;     // the errno value of a failed read, or 0
};

using ReadFunction = ReadResult (*)(void* context, char* buffer, size_t size);

// What one record may hold, far above any spreadsheet's (16 384 columns, 32 767 characters
// a cell, 128 KiB in UTF-8): a record past a bound is a damaged file, and its bytes are not
// kept, so that memory stays the same whatever the input.
constexpr size_t kMaxCsvFields = 16384;
constexpr size_t kMaxCsvFieldBytes = 1024 * 1024;
constexpr size_t kMaxCsvRecordBytes = 4 * 1024 * 1024;

enum class CsvLimit { None, Fields, FieldBytes, RecordBytes };

struct CsvInput {
  ReadFunction read;
  void* context;
  char delimiter = ',';
  std::vector<char> buffer;
  size_t position = 0;
  size_t filled = 0;
  bool ended = false;
  int readError = 0;  // the error that ended the input early, or 0
};

CsvInput MakeCsvInput(ReadFunction read, void* context);

struct CsvRecord {
  std::vector<std::string_view> fields;  // into text; the first fieldCount are this record's
  size_t fieldCount = 0;
  int strayQuoteField = -1;  // first field with a quote where none may stand, or -1
  bool unterminated = false;  // a quoted field still open at the end of the input
  bool blank = false;         // an empty line
  CsvLimit overLimit = CsvLimit::None;  // the first bound the record passed; then no fields
  std::string text;  // the fields' bytes one after another, kept between records for reuse
  std::vector<size_t> ends;
};

// False at the end of the input (or when a read failed: see readError). Line ends are CRLF
// or LF. A record read while a read failed is cut short: readError is set when it returns.
bool ReadCsvRecord(CsvInput& input, CsvRecord& record);

// Skips a UTF-8 byte-order mark at the start of the input; true when there was one.
bool SkipByteOrderMark(CsvInput& input);

// The delimiter of the first line, read ahead without consuming it: whichever of ',', ';'
// and tab stands most often outside quotes; ',' on a tie.
char DetectCsvDelimiter(CsvInput& input);

// Appends a field, quoted when it holds the delimiter, a quote or a line break.
void AppendCsvField(std::string& line, std::string_view field, char delimiter = ',');
