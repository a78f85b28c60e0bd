#pragma once

// Comma-separated values as RFC 4180 writes them: fields in double quotes may hold commas,
// line breaks and doubled quotes. Records are read one at a time from any byte source.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct CsvInput {
  // Reads up to size bytes into buffer; 0 at the end of the input.
  size_t (*read)(void* context, char* buffer, size_t size);
  void* context;
  std::vector<char> buffer;
  size_t position = 0;
  size_t filled = 0;
  bool ended = false;
};

CsvInput MakeCsvInput(size_t (*read)(void*, char*, size_t), void* context);

struct CsvRecord {
  std::vector<std::string> fields;  // kept between records so their memory is reused
  size_t fieldCount = 0;
  int strayQuoteField = -1;  // first field with a quote where none may stand, or -1
  bool unterminated = false;  // a quoted field still open at the end of the input
  bool blank = false;         // an empty line
};

// False at the end of the input. Line ends are CRLF or LF.
bool ReadCsvRecord(CsvInput& input, CsvRecord& record);

// Appends a field, quoted when it holds a comma, a quote or a line break.
void AppendCsvField(std::string& line, std::string_view field);
