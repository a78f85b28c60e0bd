// Rows per second for the batch command on a large generated file, beside the same file only
// read as CSV, to show where its time goes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ixtarolo/cli/batch.h"
#include "ixtarolo/cli/csv.h"

namespace {

constexpr int kRows = 100000;

// These are UTF-8 bytes. A literal is split where a letter from a to f follows an escape, because
// a hex escape takes in every hex digit after it.
constexpr const char* kPaternal[] = {"P\xC3\xA9rez", "de la Cruz", "Hern\xC3\xA1ndez", "Garc\xC3\xAD" "a",
                                     "Ng", "Mart\xC3\xADnez", "O", "Pe\xC3\xB1" "a"};
constexpr const char* kMaternal[] = {"L\xC3\xB3pez", "Mu\xC3\xB1oz", "", "Gonz\xC3\xA1lez",
                                     "Wong", "S\xC3\xA1nchez", "Ruiz", "N\xC3\xBA\xC3\xB1" "ez"};
constexpr const char* kGiven[] = {"Juan", "Mar\xC3\xAD" "a de los \xC3\x81ngeles",
                                  "Jos\xC3\xA9 Guadalupe", "Ana", "Mar\xC3\xAD" "a Jos\xC3\xA9 Luisa",
                                  "Luis Alberto", "Pedro", "I\xC3\xB1" "aki"};
// The quotes are part of the CSV text: those names contain commas, so they must be read as quoted
// fields.
constexpr const char* kCompanies[] = {"\"Productos de la Costa, S.A. de C.V.\"",
                                      "El Palacio de Hierro SAB de CV", "Grupo X",
                                      "\"C\xC3\xAD" "a. Minera y Asociados, S. en C. por A.\""};

// Nine people to every legal entity, with valid dates; no row has an error.
const std::string& GeneratedFile() {
  // Built on the first call and then shared, so both benchmarks read the same bytes and neither
  // builds them inside its timed loop.
  static const std::string file = [] {
    std::string text = "kind,paternal,maternal,given,company,date,sex,state\r\n";
    char line[512];
    for (int i = 0; i < kRows; ++i) {
      const int year = 1930 + i % 90;
      const int month = 1 + i % 12;
      // Days stop at 28, so each one exists in every month, February included.
      const int day = 1 + i % 28;
      if (i % 10 == 9) {
        std::snprintf(line, sizeof line, "company,,,,%s,%04d-%02d-%02d,,\r\n", kCompanies[i % 4],
                      year, month, day);
      } else {
        // The three name indexes are the base-8 digits of i, so surnames and given names vary
        // independently: i = 100 takes entries 4, 4 and 1.
        std::snprintf(line, sizeof line, "person,%s,%s,%s,,%04d-%02d-%02d,%s,%s\r\n",
                      kPaternal[i % 8], kMaternal[(i / 8) % 8], kGiven[(i / 64) % 8], year, month,
                      day, i % 2 ? "H" : "M", i % 3 ? "JC" : "DF");
      }
      text += line;
    }
    return text;
  }();
  return file;
}

struct Source {
  const std::string* bytes;
  size_t position;
};

// Copies as much as fits and moves the position on; once the text is used up it returns a count of
// 0, with 0 as the error.
ReadResult ReadMemory(void* context, char* buffer, size_t size) {
  Source& source = *static_cast<Source*>(context);
  size_t n = source.bytes->size() - source.position;
  if (n > size) n = size;
  std::memcpy(buffer, source.bytes->data() + source.position, n);
  source.position += n;
  return {n, 0};
}

// The argument is --jobs: 1 computes the rows on the benchmark's thread.
void BM_BatchFile(benchmark::State& state) {
  const std::string& file = GeneratedFile();
  std::FILE* sink = std::fopen("/dev/null", "wb");
  BatchOptions options;
  options.jobs = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Source and input are made afresh for each pass, because an input read to its end yields no
    // more rows.
    Source source{&file, 0};
    CsvInput input = MakeCsvInput(ReadMemory, &source);
    if (RunBatch(input, TextEncoding::Utf8, sink, sink, options) != kExitSuccess) {
      state.SkipWithError("the generated file should have no bad rows");
      break;
    }
  }
  std::fclose(sink);
  state.SetItemsProcessed(state.iterations() * kRows);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
// Runs with 1, 2, 4, 8 and 16 jobs. Real time is measured because the CPU time of the benchmark's
// own thread would leave out the work of the others.
BENCHMARK(BM_BatchFile)->RangeMultiplier(2)->Range(1, 16)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Reading the same file as CSV, without keys or output.
void BM_CsvReadOnly(benchmark::State& state) {
  const std::string& file = GeneratedFile();
  for (auto _ : state) {
    Source source{&file, 0};
    CsvInput input = MakeCsvInput(ReadMemory, &source);
    CsvRecord record;
    size_t fields = 0;
    while (ReadCsvRecord(input, record)) fields += record.fieldCount;
    // Without a use of the sum, the optimizer could drop the work that leads to it.
    benchmark::DoNotOptimize(fields);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_CsvReadOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
