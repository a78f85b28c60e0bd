// Arbitrary bytes as a batch file, in both encodings: the reader and the batch must neither
// crash nor lose a field, what they write must read back as the same rows, the fast forms of
// the reader and the scanner must agree with one step of the rules per byte, and the batch
// on one job and on three must write the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ixtarolo/cli/batch.h"
#include "ixtarolo/cli/csv.h"

namespace {

struct Bytes {
  const char* data;
  size_t size;
  size_t position;
  size_t chunk;  // bytes handed out per read, to cross buffer ends at odd places
};

ReadResult ReadBytes(void* context, char* buffer, size_t size) {
  Bytes& bytes = *static_cast<Bytes*>(context);
  size_t n = bytes.size - bytes.position;
  if (n > size) n = size;
  if (n > bytes.chunk) n = bytes.chunk;
  std::memcpy(buffer, bytes.data + bytes.position, n);
  bytes.position += n;
  return {n, 0};
}

// Every record with its flags, read by one form of the reader.
std::string ReadAll(const char* text, size_t size, size_t chunk, char delimiter,
                    bool (*read)(CsvInput&, CsvRecord&)) {
  Bytes source{text, size, 0, chunk};
  CsvInput input = MakeCsvInput(ReadBytes, &source, 64);
  input.delimiter = delimiter;
  CsvRecord record;
  std::string out;
  while (read(input, record)) {
    out += std::to_string(record.fieldCount) + (record.blank ? "b" : "") +
           (record.unterminated ? "u" : "") + std::to_string(record.strayQuoteField) + ":";
    for (size_t i = 0; i < record.fieldCount; ++i) {
      out += std::to_string(record.fields[i].size()) + "=";
      out.append(record.fields[i]);
    }
    out += '\n';
  }
  return out;
}

// Record ends and the state after each piece, scanned by one form of the scanner.
std::vector<size_t> ScanAll(const char* text, size_t size, size_t piece, char delimiter,
                            CsvScan (*scan)(CsvScanner&, const char*, size_t, size_t)) {
  CsvScanner scanner{delimiter};
  std::vector<size_t> ends;
  for (size_t start = 0; start < size; start += piece) {
    const size_t length = std::min(piece, size - start);
    for (size_t offset = 0; offset < length;) {
      const CsvScan found = scan(scanner, text + start + offset, length - offset, 0);
      if (found.records > 0) ends.push_back(start + offset + found.wholeEnd);
      offset += found.scanned;
    }
    ends.push_back(1000000000 + static_cast<size_t>(scanner.state));
  }
  return ends;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const size_t chunk = size == 0 ? 1 : 1 + data[0] % 7;

  // Every record written back with AppendCsvField must read as the same fields.
  Bytes source{text, size, 0, chunk};
  CsvInput input = MakeCsvInput(ReadBytes, &source);
  CsvRecord record;
  CsvRecord again;
  while (ReadCsvRecord(input, record)) {
    if (record.unterminated || record.strayQuoteField >= 0 || record.blank) continue;
    std::string line;
    for (size_t i = 0; i < record.fieldCount; ++i) {
      if (i > 0) line += ',';
      AppendCsvField(line, record.fields[i]);
    }
    // A lone empty field writes as an empty line, which reads as a blank record.
    if (line.empty()) continue;
    line += "\r\n";
    Bytes written{line.data(), line.size(), 0, line.size()};
    CsvInput reread = MakeCsvInput(ReadBytes, &written);
    if (!ReadCsvRecord(reread, again) || again.fieldCount != record.fieldCount) std::abort();
    for (size_t i = 0; i < record.fieldCount; ++i) {
      if (again.fields[i] != record.fields[i]) std::abort();
    }
  }

  const char delimiter = size > 1 ? ",;\ta"[data[1] % 4] : ',';
  if (ReadAll(text, size, chunk, delimiter, ReadCsvRecord) !=
      ReadAll(text, size, chunk, delimiter, ReadCsvRecordByteByByte)) {
    std::abort();
  }
  for (size_t piece : {size + 1, chunk}) {
    if (ScanAll(text, size, piece, delimiter, ScanCsvRecords) !=
        ScanAll(text, size, piece, delimiter, ScanCsvRecordsByteByByte)) {
      std::abort();
    }
  }

  // The batch on one job and on three must write the same bytes.
  for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Cp1252}) {
    std::string written[2];
    int statuses[2];
    for (int run = 0; run < 2; ++run) {
      std::FILE* sink = std::tmpfile();
      if (sink == nullptr) return 0;
      Bytes batchSource{text, size, 0, chunk};
      CsvInput batchInput = MakeCsvInput(ReadBytes, &batchSource);
      BatchOptions options;
      options.jobs = run == 0 ? 1 : 3;
      statuses[run] = RunBatch(batchInput, encoding, sink, sink, options);
      if (statuses[run] != kExitSuccess && statuses[run] != kExitRowsFailed) std::abort();
      std::rewind(sink);
      char buffer[4096];
      size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, sink)) > 0) written[run].append(buffer, n);
      std::fclose(sink);
    }
    if (statuses[0] != statuses[1] || written[0] != written[1]) std::abort();
  }
  return 0;
}
