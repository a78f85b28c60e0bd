// The batch's memory stays within one budget whatever --jobs says and however long the rows
// are within their bounds: rows of three 300 000-byte names on 256 jobs once took 1.4 GB
// here, and ran a 32-bit program out of address space. Linux only: it reads the process's
// peak memory and counts the output through a cookie stream.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ixtarolo/cli/batch.h"
#include "ixtarolo/cli/batch_pipeline.h"

namespace {

// Rows made as they are read, so that the input itself takes no memory.
struct LongRows {
  int rows;
  int made = 0;
  std::string row;
  size_t position = 0;
};

ReadResult ReadLongRows(void* context, char* buffer, size_t size) {
  LongRows& source = *static_cast<LongRows*>(context);
  if (source.position == source.row.size()) {
    if (source.made == source.rows + 1) return {0, 0};
    if (source.made == 0) {
      source.row = "kind,paternal,maternal,given,company,date,sex,state\n";
    } else {
      source.row = "person," + std::string(300000, 'A') + "," + std::string(300000, 'B') + "," +
                   std::string(300000, 'C') + ",,1985-07-14,H,JC\n";
    }
    ++source.made;
    source.position = 0;
  }
  const size_t n = std::min(size, source.row.size() - source.position);
  std::memcpy(buffer, source.row.data() + source.position, n);
  source.position += n;
  return {n, 0};
}

struct LineCount {
  long lines = 0;
};

ssize_t CountLines(void* cookie, const char* bytes, size_t size) {
  LineCount& count = *static_cast<LineCount*>(cookie);
  for (size_t i = 0; i < size; ++i) count.lines += bytes[i] == '\n';
  return static_cast<ssize_t>(size);
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST(BatchMemoryTest, LongRowsOnManyJobsStayWithinTheBudget) {
  constexpr int kRows = 400;  // 360 MB of rows
  LongRows source{kRows, 0, {}, 0};
  CsvInput input = MakeCsvInput(ReadLongRows, &source, 1 << 20);
  LineCount count;
  std::FILE* out = fopencookie(&count, "w", cookie_io_functions_t{nullptr, CountLines, nullptr,
                                                                   nullptr});
  std::FILE* err = std::tmpfile();
  ASSERT_NE(out, nullptr);
  BatchOptions options;
  options.jobs = 256;
  const long before = PeakKilobytes();
  EXPECT_EQ(RunBatch(input, TextEncoding::Utf8, out, err, options), kExitSuccess);
  std::fclose(out);
  std::fclose(err);
  EXPECT_EQ(count.lines, kRows + 1) << "every row out";
  // The budget, the blocks at rest and the allocator's own share of them, measured at 73 MB.
  const long grownMegabytes = (PeakKilobytes() - before) / 1024;
  EXPECT_LT(grownMegabytes, static_cast<long>(2 * kBatchMemoryBudget >> 20));
}

}  // namespace
