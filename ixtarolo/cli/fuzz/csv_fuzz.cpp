// Arbitrary bytes as a batch file, in both encodings: the reader and the batch must neither
// crash nor lose a field, what they write must read back as the same rows, and rows in
// blocks on several threads must come out as rows one by one.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

  // The batch on one thread and in blocks on three must write the same bytes.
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
