#pragma once

// Comma-separated values as RFC 4180 writes them: fields in double quotes may hold commas,
// line breaks and doubled quotes. Spreadsheets in Spanish-language locales put a semicolon
// (or a tab) where the comma goes; the delimiter is a setting of the input. Records are read
// one at a time from any byte source.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ixtarolo/cli/csv_rules.h"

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

// Bytes a read asks for by default; a record longer than the buffer is read all the same.
constexpr size_t kCsvBufferSize = 1 << 16;

CsvInput MakeCsvInput(ReadFunction read, void* context, size_t bufferSize = kCsvBufferSize);

struct CsvRecord {
  // Into text, or into the input's buffer for a plain record; valid until the next read. The
  // first fieldCount are this record's.
  std::vector<std::string_view> fields;
  size_t fieldCount = 0;
  int strayQuoteField = -1;  // first field with a quote where none may stand, or -1
  bool unterminated = false;  // a quoted field still open at the end of the input
  bool blank = false;         // an empty line
  CsvLimit overLimit = CsvLimit::None;  // the first bound the record passed; then no fields
  // A record without any quote or CR, read in one piece: its bytes without the line end, which
  // the fields are views of. Empty otherwise.
  bool plain = false;
  std::string_view plainLine;
  std::string text;  // the fields' bytes one after another, kept between records for reuse
  std::vector<size_t> ends;
};

// False at the end of the input (or when a read failed: see readError). Line ends are CRLF
// or LF. A record read while a read failed is cut short: readError is set when it returns.
// A record without quotes or CRs is taken in one piece; others follow kCsvRules, taking runs of
// plain text at once.
bool ReadCsvRecord(CsvInput& input, CsvRecord& record);

// The same, every byte one step through kCsvRules: the plain form the fast ones are tested
// against.
bool ReadCsvRecordByteByByte(CsvInput& input, CsvRecord& record);

// For a reader that takes whole records out of the buffer itself: moves the unread bytes to
// the start of the buffer and reads once after them, ending the input at its end or on a
// failed read. Returns the count read; the buffer must have room.
size_t ReadMoreCsvInput(CsvInput& input);

// Finds where records end without taking their fields apart, so that the input can be cut
// into blocks of whole records; the state carries a record over from one piece to the next.
// A record ends at a line feed outside quotes, exactly where ReadCsvRecord ends it.
struct CsvScanner {
  char delimiter;
  int state = kCsvFieldStart;
};

struct CsvScan {
  size_t scanned;   // bytes looked at
  size_t wholeEnd;  // the end of the last record that ended in them (past its line feed), or 0
  long records;     // records that ended in them
};

// Scans bytes until they end, or until a record ends at or past `enough` bytes; line feeds
// outside quotes are counted eight bytes at a time.
CsvScan ScanCsvRecords(CsvScanner& scanner, const char* bytes, size_t size, size_t enough);

// The same, every byte one step through kCsvRules.
CsvScan ScanCsvRecordsByteByByte(CsvScanner& scanner, const char* bytes, size_t size,
                                 size_t enough);

// Past this many bytes a record has passed one of the bounds above: a field of 1 MiB, 4 MiB of
// text (each byte of text at most two in the input, as a doubled quote) or 16384 fields
// (each with a delimiter and two quotes). The reader finds the same bound in these first
// bytes as in the whole record, so the rest of it need not be kept.
constexpr size_t kLongestKeptCsvRecord = 2 * kMaxCsvRecordBytes + 3 * kMaxCsvFields + 16;

// The bytes (at most 3, written at out) that end a record cut short where the scanner stood
// in `state`, as the whole record ends: closed by a line end, or, when unterminated, with a
// quoted field still open. Returns their count.
size_t CloseCutCsvRecord(int state, bool unterminated, char delimiter, char* out);

// Skips a UTF-8 byte-order mark at the start of the input; true when there was one.
bool SkipByteOrderMark(CsvInput& input);

// True when the input starts with a UTF-16 byte-order mark (FF FE or FE FF), read ahead.
bool StartsWithUtf16Mark(CsvInput& input);

// True when the first line ends in a CR that no LF follows, outside quotes, read ahead: a
// file whose lines all end that way would read as one record.
bool EndsLinesWithCrAlone(CsvInput& input);

// The delimiter of the first line, read ahead without consuming it: whichever of ',', ';'
// and tab stands most often outside quotes; ',' on a tie.
char DetectCsvDelimiter(CsvInput& input);

// Appends a field, quoted when it holds the delimiter, a quote or a line break.
void AppendCsvField(std::string& line, std::string_view field, char delimiter = ',');

// The bytes AppendCsvField writes for the field, and the same written at out (which has room
// for them); returns the end of what it wrote.
size_t CsvFieldSize(std::string_view field, char delimiter);
char* WriteCsvField(char* out, std::string_view field, char delimiter);
