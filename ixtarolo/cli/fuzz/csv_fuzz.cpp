// Arbitrary bytes as a batch file, in both encodings: the reader and the batch must neither
// crash nor lose a field, and what they write must read back as the same rows.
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

  std::FILE* sink = std::tmpfile();
  if (sink == nullptr) return 0;
  for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Cp1252}) {
    Bytes batchSource{text, size, 0, chunk};
    CsvInput batchInput = MakeCsvInput(ReadBytes, &batchSource);
    const int status = RunBatch(batchInput, encoding, sink, sink);
    if (status != kExitSuccess && status != kExitRowsFailed) std::abort();
  }
  std::fclose(sink);
  return 0;
}
