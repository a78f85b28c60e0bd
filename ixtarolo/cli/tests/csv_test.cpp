#include "ixtarolo/cli/csv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "ixtarolo/engine/tests/test_text.h"

namespace {

struct Source {
  std::string_view bytes;
  size_t position;
  size_t chunk;
};

ReadResult ReadChunk(void* context, char* buffer, size_t size) {
  Source& source = *static_cast<Source*>(context);
  size_t n = source.bytes.size() - source.position;
  if (n > size) n = size;
  if (n > source.chunk) n = source.chunk;
  std::memcpy(buffer, source.bytes.data() + source.position, n);
  source.position += n;
  return {n, 0};
}

// Each record as its fields joined by '|', in brackets, with a mark for its flags:
// "!" unterminated, "?N" stray quote in field N, "blank" for an empty line.
std::string Describe(std::string_view bytes, size_t chunk) {
  Source source{bytes, 0, chunk};
  CsvInput input = MakeCsvInput(ReadChunk, &source);
  CsvRecord record;
  std::string out;
  while (ReadCsvRecord(input, record)) {
    if (record.blank) {
      out += "blank";
      continue;
    }
    out += '[';
    for (size_t i = 0; i < record.fieldCount; ++i) {
      if (i > 0) out += '|';
      out += record.fields[i];
    }
    out += ']';
    if (record.unterminated) out += '!';
    if (record.strayQuoteField >= 0) out += "?" + std::to_string(record.strayQuoteField);
  }
  return out;
}

struct Case {
  std::string_view name;
  std::string_view input;
  std::string_view expected;
};

// Expected values: RFC 4180 (quoted fields with commas, line breaks and doubled quotes; CRLF
// records) and the decisions for what it leaves open: LF alone ends a record too, a CR alone
// is data, text after a closing quote or a quote inside an unquoted field flags the record.
constexpr Case kCases[] = {
    {"CrlfRecords", "a,b\r\nc,d\r\n", "[a|b][c|d]"},
    {"LfRecordsNoFinalBreak", "a,b\nc,d", "[a|b][c|d]"},
    {"QuotedComma", "\"x,y\",z\n", "[x,y|z]"},
    {"DoubledQuotes", "\"he said \"\"hi\"\"\"\n", "[he said \"hi\"]"},
    {"QuotedLineBreak", "\"line\r\nbreak\",z\r\n", "[line\r\nbreak|z]"},
    {"EmptyFields", "a,,\n", "[a||]"},
    {"QuotedEmptyField", "\"\",b\n", "[|b]"},
    {"BlankLine", "a\n\nb\n", "[a]blank[b]"},
    {"CrAloneIsData", "a\rb,c\n", "[a\rb|c]"},
    {"UnterminatedQuote", "a,\"open\nrest", "[a|open\nrest]!"},
    {"QuoteInsideUnquoted", "a\"b,c\n", "[a\"b|c]?0"},
    {"TextAfterClosingQuote", "x,\"ab\"c,d\n", "[x|abc|d]?1"},
    {"QuoteThenCrlf", "\"a\"\r\nb\r\n", "[a][b]"},
    {"NothingAtAll", "", ""},
    {"SpacesKept", " a , b \n", "[ a | b ]"},
};

class CsvReadTest : public testing::TestWithParam<std::tuple<Case, size_t>> {};

TEST_P(CsvReadTest, Records) {
  const Case& c = std::get<0>(GetParam());
  EXPECT_EQ(Describe(c.input, std::get<1>(GetParam())), c.expected);
}

// Reads of one byte at a time cross every buffer end a large file would.
INSTANTIATE_TEST_SUITE_P(Files, CsvReadTest,
                         testing::Combine(testing::ValuesIn(kCases), testing::Values(1, 65536)),
                         [](const auto& info) {
                           return CaseName(std::get<0>(info.param).name) + "_chunk" +
                                  std::to_string(std::get<1>(info.param));
                         });

TEST(CsvReadTest, FieldLongerThanBuffer) {
  const std::string field(200000, 'x');
  const std::string text = "\"" + field + "\",b\n";
  EXPECT_EQ(Describe(text, 65536), "[" + field + "|b]");
}

// Expected values: RFC 4180 quoting; fields without special characters stay bare.
constexpr Case kWriteCases[] = {
    {"Plain", "abc", "abc"},
    {"Empty", "", ""},
    {"Comma", "a,b", "\"a,b\""},
    {"Quote", "say \"x\"", "\"say \"\"x\"\"\""},
    {"LineFeed", "a\nb", "\"a\nb\""},
    {"CarriageReturn", "a\rb", "\"a\rb\""},
    {"SpacesNotQuoted", " a ", " a "},
};

class CsvWriteTest : public testing::TestWithParam<Case> {};

TEST_P(CsvWriteTest, Quotes) {
  const Case& c = GetParam();
  std::string line;
  AppendCsvField(line, c.input);
  EXPECT_EQ(line, c.expected);
  EXPECT_EQ(Describe(line + "\n", 65536), c.input.empty() ? "blank" : "[" + std::string(c.input) + "]");
}

INSTANTIATE_TEST_SUITE_P(Fields, CsvWriteTest, testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
