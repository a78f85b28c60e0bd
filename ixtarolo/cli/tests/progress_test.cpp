/*
 * Tests the progress line on two levels: the text made from the counts, and the meter that draws
 * and erases it on a stream. The meter tests replace the clock with a variable they set and the
 * stream with a temporary file they read back, so the timing is exact and no test has to wait.
 * Each sets the clock before making the meter, because elapsed time is measured from that moment.
 */
#include "ixtarolo/cli/progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "ixtarolo/engine/tests/test_text.h"

namespace {

struct TextCase {
  std::string_view name;
  long rows;
  uint64_t elapsedMs;
  // A total of -1 or 0 leaves the percentage out of the expected text; an elapsed time of 0 leaves
  // out the rate.
  int64_t bytesRead, totalBytes;
  std::string_view expected;
};

// Expected values: rows a second over the whole run, rounded down; the share of the input's
// bytes read, never past 100 (the reader reads ahead of the rows).
constexpr TextCase kTextCases[] = {
    {"Pipe", 1500, 500, 123, -1, "1500 rows, 3000 rows/s"},
    {"File", 1500, 500, 250, 1000, "1500 rows, 3000 rows/s, 25%"},
    {"FileReadToTheEnd", 7, 3000, 1000, 1000, "7 rows, 2 rows/s, 100%"},
    {"EmptyFile", 0, 250, 0, 0, "0 rows, 0 rows/s"},
    {"NoTimeYet", 0, 0, 0, 10, "0 rows, 0%"},
};

class ProgressTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ProgressTextTest, Text) {
  const TextCase& c = GetParam();
  EXPECT_EQ(ProgressText(c.rows, c.elapsedMs, c.bytesRead, c.totalBytes), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, ProgressTextTest, testing::ValuesIn(kTextCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// Shared by the meter tests and left as the last one set it, so each test assigns it before making
// its meter.
uint64_t now = 0;
uint64_t TestClock() { return now; }

// Returns everything written so far, not just the newest part. Reading on to the end of the file
// leaves the position there, so the meter's next output is appended.
std::string ReadBack(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  return text;
}

TEST(ProgressMeterTest, AtMostFourTimesASecondOnOneLineThenErased) {
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  now = 1000;
  ProgressMeter meter = MakeProgressMeter(err, -1, TestClock);
  // The clock goes from 1010 to 2000, so the 250 ms marks fall on steps 25, 50, 75 and 100: four
  // drawings.
  for (int step = 1; step <= 100; ++step) {  // one second in steps of 10 ms
    now += 10;
    meter.rows = step * 1000L;
    UpdateProgress(meter);
  }
  const std::string shown = ReadBack(err);
  size_t drawings = 0;
  // Each drawing starts with one carriage return, so counting them counts the drawings.
  for (char c : shown) drawings += c == '\r';
  EXPECT_EQ(drawings, 4u) << shown;
  EXPECT_EQ(shown.find('\n'), std::string::npos);
  // The first drawing comes at step 25: 25000 rows in 250 ms is 100000 rows a second.
  EXPECT_NE(shown.find("\rixtarolo-cli batch: 25000 rows, 100000 rows/s"), std::string::npos)
      << shown;

  // The erasing blanks cover the longest drawing: "100000 rows" is the widest.
  const size_t longest = shown.size() - shown.rfind('\r') - 1;
  EraseProgress(meter);
  const std::string erased = ReadBack(err).substr(shown.size());
  EXPECT_EQ(erased, "\r" + std::string(longest, ' ') + "\r") << "[" << erased << "]";
  EraseProgress(meter);  // nothing more to erase
  EXPECT_EQ(ReadBack(err).size(), shown.size() + erased.size());
  std::fclose(err);
}

TEST(ProgressMeterTest, ShorterLineCoversTheLongerOne) {
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  now = 0;
  ProgressMeter meter = MakeProgressMeter(err, -1, TestClock);
  now = 250;
  meter.rows = 100000;
  UpdateProgress(meter);
  const size_t first = ReadBack(err).size();
  now = 100000;  // the rate falls from 400000 to 1 a second
  UpdateProgress(meter);
  // Skips the first drawing, so only the bytes of the second are compared.
  const std::string second = ReadBack(err).substr(first);
  // Equal sizes show that the shorter text was filled up to the width of the longer one; otherwise
  // its tail would stay on the screen.
  EXPECT_EQ(second.size(), first);
  EXPECT_EQ(second.substr(0, 33), "\rixtarolo-cli batch: 100000 rows,");
  std::fclose(err);
}

TEST(ProgressMeterTest, NothingShownNothingErased) {
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  now = 0;
  ProgressMeter meter = MakeProgressMeter(err, -1, TestClock);
  // One millisecond short of the first drawing, so the erase that follows has nothing to cover and
  // must write nothing.
  now = 249;
  UpdateProgress(meter);
  EraseProgress(meter);
  EXPECT_EQ(ReadBack(err), "");
  std::fclose(err);
}

}  // namespace
