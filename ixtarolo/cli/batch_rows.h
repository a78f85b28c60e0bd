#pragma once

// One batch row: its keys worked out and the row written back with the rfc, curp and error
// columns. Rows done one at a time and rows done in blocks on several threads go through
// the same code, so that both give the same bytes.
#include <cstddef>
#include <string>
#include <vector>

#include "ixtarolo/cli/csv.h"
#include "ixtarolo/cli/encoding.h"
#include "ixtarolo/cli/requests.h"

struct BatchColumns {
  int index[kInputFieldCount];
  std::vector<std::string> names;  // the header as read
  size_t count;
};

// Finds the eight columns by name (any order, any case, extra columns kept); false, with
// the missing names listed, when one is not there.
bool FindBatchColumns(const CsvRecord& header, BatchColumns& columns, std::string& missing);

// "has more than 16384 fields" and the like, for a record past a bound.
std::string CsvLimitText(CsvLimit limit);

// Bytes gathered for one write, kept from row to row so that their room is taken once.
struct OutputBytes {
  std::vector<char> bytes;
  size_t size = 0;
};

// Room for count more bytes after the gathered ones; the caller writes there and moves size.
char* OutputRoom(OutputBytes& output, size_t count);

struct BatchRowFormat {
  const BatchColumns* columns;
  TextEncoding encoding;
  char delimiter;
  bool encodingDecided;  // false while only ASCII was read and the encoding is to be found
};

// Appends the header row with the three added columns, and a CRLF.
void WriteBatchHeader(const CsvRecord& header, char delimiter, OutputBytes& output);

// Appends a data row (not a blank line) with its keys or its errors, and a CRLF; false when
// the row has an error.
bool WriteBatchRow(const CsvRecord& record, const BatchRowFormat& format, long row,
                   OutputBytes& output);
