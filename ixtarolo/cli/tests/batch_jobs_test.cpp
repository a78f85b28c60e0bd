// Rows computed in blocks on several threads give the bytes, messages and exit code of rows
// computed one by one, whatever the input holds and however its reads fall.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "ixtarolo/cli/batch.h"
#include "ixtarolo/cli/tests/cli_test_support.h"
#include "ixtarolo/engine/tests/test_text.h"

namespace {

// Rows of every kind the batch meets, good and bad, chosen by a fixed sequence.
constexpr std::string_view kRowParts[] = {
    "person,P\xC3\xA9rez,L\xC3\xB3pez,Juan,,1985-07-14,H,JC",
    "person,de la Cruz,Mu\xC3\xB1oz,Mar\xC3\xAD" "a de los \xC3\x81ngeles,,2001-12-03,M,DF",
    "person,\xC3\x91\xC3\xBA\xC3\xB1" "ez,Ruiz,Ana,,1970-01-09,M,NE",
    "company,,,,\"Productos de la Costa, S.A. de C.V.\",1995-03-01,,",
    "company,,,,\"Dos\r\nl\xC3\xADneas \"\"entre comillas\"\"\",1999-12-31,,",
    "person,,,Juan,,2001-02-29,H,JC",        // no surname, no such day
    "robot,,,,,,,",                          // no such kind
    "person,P\xE9rez,,Juan,,1985-07-14,H,JC",  // Windows-1252 bytes: bad UTF-8
    "person,Li \xE6\x9D\x8E,,Juan,,1985-07-14,H,JC",
    "person,a",                              // a short row
    "person,a\"b,,Juan,,1985-07-14,H,JC",    // a stray quote
    "company,,,,\"Acme\"x,1999-12-31,,",     // text after a closing quote
    "",                                      // a blank line
    "person,Perez\rLopez,,Juan,,1985-07-14,H,JC",  // a CR alone is data
    "person,Perez,Lopez,Juan,,1985-07-14,H,JC,extra",
    "company,,,,\"Una,\n\"\"dos\"\"\n,tres\",2003-06-10,,",
};

uint32_t NextRandom(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

// A file of rows; with `delimiter` ';' every comma outside quotes becomes one.
std::string GeneratedFile(int rows, uint32_t seed, bool mark, char delimiter) {
  std::string text = mark ? "\xEF\xBB\xBF" : "";
  text += "kind,paternal,maternal,given,company,date,sex,state,note\r\n";
  uint32_t state = seed;
  for (int i = 0; i < rows; ++i) {
    text += kRowParts[NextRandom(state) % (sizeof kRowParts / sizeof kRowParts[0])];
    if (!text.empty() && text.back() != '\n' && NextRandom(state) % 4 != 0) text += ",n";
    text += NextRandom(state) % 3 == 0 ? "\n" : "\r\n";
  }
  if (delimiter != ',') {
    bool quoted = false;
    for (char& c : text) {
      if (c == '"') quoted = !quoted;
      if (c == ',' && !quoted) c = delimiter;
    }
  }
  return text;
}

// Hands out the bytes in reads of changing sizes (0 for whatever is asked), and fails with
// failError once failAt bytes are out.
struct Source {
  std::string_view bytes;
  size_t position;
  size_t chunk;
  size_t failAt;
  int failError;
  uint32_t state;
};

ReadResult ReadSource(void* context, char* buffer, size_t size) {
  Source& source = *static_cast<Source*>(context);
  if (source.position >= source.failAt) return {0, source.failError};
  size_t n = std::min(source.bytes.size(), source.failAt) - source.position;
  if (n > size) n = size;
  if (source.chunk > 0) n = std::min(n, 1 + NextRandom(source.state) % source.chunk);
  std::memcpy(buffer, source.bytes.data() + source.position, n);
  source.position += n;
  return {n, 0};
}

struct Outcome {
  int status;
  std::string output;
  std::string messages;
};

Outcome RunJobs(std::string_view bytes, TextEncoding encoding, int jobs, size_t chunk,
                size_t failAt = std::string_view::npos) {
  Source source{bytes, 0, chunk, failAt, EIO, 7};
  CsvInput input = MakeCsvInput(ReadSource, &source);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  EXPECT_NE(out, nullptr);
  EXPECT_NE(err, nullptr);
  BatchOptions options;
  options.jobs = jobs;
  const int status = RunBatch(input, encoding, out, err, options);
  Outcome outcome{status, ReadBack(out), ReadBack(err)};
  std::fclose(out);
  std::fclose(err);
  return outcome;
}

struct JobsCase {
  std::string_view name;
  int rows;
  bool mark;
  char delimiter;
  TextEncoding encoding;
  size_t chunk;  // largest read, or 0 for whatever is asked
  size_t longRecord;  // commas in a record in the middle, or 0
  bool failing;  // a read fails two thirds of the way in
};

// Chunks of a few bytes cut quoted fields at every place and hand each block on early (a
// short read is a stalled input); whole reads fill the blocks, so that they end in the
// middle of a read. A record longer than the read buffer is computed apart from the blocks.
constexpr JobsCase kJobsCases[] = {
    {"SmallReads", 400, false, ',', TextEncoding::Utf8, 7, 0, false},
    {"WholeReads", 20000, false, ',', TextEncoding::Utf8, 0, 0, false},
    {"OddReads", 20000, true, ',', TextEncoding::Utf8, 5000, 0, false},
    {"Windows1252", 5000, false, ',', TextEncoding::Cp1252, 0, 0, false},
    {"MarkAndSemicolons", 5000, true, ';', TextEncoding::Utf8, 3000, 0, false},
    {"RecordLongerThanTheBuffer", 3000, false, ',', TextEncoding::Utf8, 0, 100000, false},
    {"RecordPastTheBounds", 3000, false, ',', TextEncoding::Utf8, 1000, 20000, false},
    {"ReadFailsInTheMiddle", 20000, false, ',', TextEncoding::Utf8, 4000, 0, true},
    {"ReadFailsAfterALongRecord", 3000, false, ',', TextEncoding::Utf8, 0, 100000, true},
};

class BatchJobsTest : public testing::TestWithParam<JobsCase> {};

TEST_P(BatchJobsTest, SameAsOneByOne) {
  const JobsCase& c = GetParam();
  std::string file = GeneratedFile(c.rows, 14, c.mark, c.delimiter);
  if (c.longRecord > 0) {
    const size_t middle = file.find('\n', file.size() / 2) + 1;
    file.insert(middle, std::string(c.longRecord, c.delimiter) + "\n");
  }
  const size_t failAt = c.failing ? file.size() / 3 * 2 : std::string_view::npos;
  const Outcome alone = RunJobs(file, c.encoding, 1, c.chunk, failAt);
  ASSERT_GT(alone.output.size(), file.size() / 2);
  for (int jobs : {2, 3, 8}) {
    const Outcome blocks = RunJobs(file, c.encoding, jobs, c.chunk, failAt);
    EXPECT_EQ(blocks.status, alone.status) << jobs << " jobs";
    EXPECT_EQ(blocks.messages, alone.messages) << jobs << " jobs";
    EXPECT_TRUE(blocks.output == alone.output)
        << jobs << " jobs: " << blocks.output.size() << " bytes, one by one "
        << alone.output.size();
  }
}

INSTANTIATE_TEST_SUITE_P(Files, BatchJobsTest, testing::ValuesIn(kJobsCases),
                         [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
