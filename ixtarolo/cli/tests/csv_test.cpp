#include "ixtarolo/cli/csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ixtarolo/cli/tests/cli_test_support.h"
#include "ixtarolo/engine/tests/test_text.h"

namespace {

using RecordReader = bool (*)(CsvInput&, CsvRecord&);

// Each record as its fields joined by '|', in brackets, with a mark for its flags:
// "!" unterminated, "?N" stray quote in field N, "blank" for an empty line.
std::string Describe(std::string_view bytes, size_t chunk, RecordReader read = ReadCsvRecord) {
  ByteSource source{bytes, 0, chunk};
  CsvInput input = MakeCsvInput(ReadByteSource, &source);
  CsvRecord record;
  std::string out;
  while (read(input, record)) {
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
    {"CrlfAloneIsBlank", "a\r\n\r\nb\r\n", "[a]blank[b]"},
    {"QuotedEmptyLineIsNoBlank", "\"\"\r\nb\n", "[][b]"},
    {"TwoCrsThenLf", "a\r\r\nb\n", "[a\r][b]"},
    {"CrBeforeDelimiter", "a\r,b\n", "[a\r|b]"},
    {"CrAfterClosingQuote", "\"a\"\rb,c\n", "[a\rb|c]?0"},
    {"CrAfterClosingQuoteAtTheEnd", "x,\"a\"\r", "[x|a\r]?1"},
    // Lines of sixteen bytes and more, read sixteen at a time and the last sixteen again: a
    // delimiter in the bytes read twice, at the last byte, and quotes on either side.
    {"SixteenBytes", "abcdefghijklmn,p\n", "[abcdefghijklmn|p]"},
    {"DelimiterReadTwice", "abcdefgh,jklmno,qrstu,w\n", "[abcdefgh|jklmno|qrstu|w]"},
    {"DelimiterLastOfLongLine", "abcdefghijklmnop,\n", "[abcdefghijklmnop|]"},
    {"QuoteAfterSixteenBytes", "abcdefghijklmnopq\"r,s\n", "[abcdefghijklmnopq\"r|s]?0"},
    {"QuoteReadTwice", "abcdefghij\"klmnopqrstuv,0\n", "[abcdefghij\"klmnopqrstuv|0]?0"},
    {"CrAtTheEndIsData", "a,b\r", "[a|b\r]"},
    {"QuoteAfterCrInUnquoted", "a\r\"b\n", "[a\r\"b]?0"},
    {"DoubledQuoteThenCrlf", "\"a\"\"\"\r\n", "[a\"]"},
};

// The reader in its fast forms (a plain record in one piece, runs of plain text) and one
// step of the rules per byte must read every case alike.
class CsvReadTest
    : public testing::TestWithParam<std::tuple<Case, size_t, bool>> {};

TEST_P(CsvReadTest, Records) {
  const Case& c = std::get<0>(GetParam());
  const RecordReader read = std::get<2>(GetParam()) ? ReadCsvRecordByteByByte : ReadCsvRecord;
  EXPECT_EQ(Describe(c.input, std::get<1>(GetParam()), read), c.expected);
}

// Reads of one byte at a time cross every buffer end a large file would.
INSTANTIATE_TEST_SUITE_P(Files, CsvReadTest,
                         testing::Combine(testing::ValuesIn(kCases), testing::Values(1, 65536),
                                          testing::Bool()),
                         [](const auto& info) {
                           return CaseName(std::get<0>(info.param).name) + "_chunk" +
                                  std::to_string(std::get<1>(info.param)) +
                                  (std::get<2>(info.param) ? "_byteByByte" : "_fast");
                         });

// The scanner that cuts blocks must end records where the reader does, whatever pieces the
// bytes come in: each case is scanned in pieces of every size up to its own.
class CsvScanTest : public testing::TestWithParam<Case> {};

TEST_P(CsvScanTest, EndsRecordsWhereTheReaderDoes) {
  const std::string_view bytes = GetParam().input;
  ByteSource source{bytes, 0, bytes.size() + 1};
  CsvInput input = MakeCsvInput(ReadByteSource, &source);
  CsvRecord record;
  std::vector<size_t> readerEnds;
  while (ReadCsvRecord(input, record)) {
    if (input.position > 0 && bytes[input.position - 1] == '\n') {
      readerEnds.push_back(input.position);
    }
  }
  // The fast scanner and one step of the rules per byte, side by side: the same ends, and
  // the same state after every piece.
  for (size_t piece = 1; piece <= bytes.size(); ++piece) {
    CsvScanner scanners[2] = {{','}, {','}};
    std::vector<size_t> scannedEnds[2];
    for (size_t start = 0; start < bytes.size(); start += piece) {
      const size_t size = std::min(piece, bytes.size() - start);
      for (int form = 0; form < 2; ++form) {
        size_t offset = 0;
        while (offset < size) {
          // An `enough` of 0 stops after every record, to show each end on its own.
          const char* at = bytes.data() + start + offset;
          const size_t left = size - offset;
          const CsvScan scan = form == 0 ? ScanCsvRecords(scanners[0], at, left, 0)
                                         : ScanCsvRecordsByteByByte(scanners[1], at, left, 0);
          if (scan.records > 0) scannedEnds[form].push_back(start + offset + scan.wholeEnd);
          EXPECT_LE(scan.records, 1);
          offset += scan.scanned;
        }
      }
      EXPECT_EQ(scanners[0].state, scanners[1].state) << "pieces of " << piece << " at " << start;
    }
    EXPECT_EQ(scannedEnds[0], readerEnds) << "pieces of " << piece;
    EXPECT_EQ(scannedEnds[1], readerEnds) << "pieces of " << piece << ", byte by byte";
  }
}

// With `enough` at every place, the records counted in bulk before it and the one that
// reaches it come out as one step of the rules per byte finds them; each case is repeated so
// that its records run longer than one load.
TEST_P(CsvScanTest, CountsRecordsUpToEnoughAsTheRulesDo) {
  std::string bytes;
  for (int i = 0; i < 6; ++i) bytes += GetParam().input;
  for (size_t enough = 0; enough <= bytes.size() + 1; ++enough) {
    CsvScanner fast{','};
    CsvScanner plain{','};
    const CsvScan a = ScanCsvRecords(fast, bytes.data(), bytes.size(), enough);
    const CsvScan b = ScanCsvRecordsByteByByte(plain, bytes.data(), bytes.size(), enough);
    EXPECT_EQ(a.records, b.records) << "enough " << enough;
    EXPECT_EQ(a.wholeEnd, b.wholeEnd) << "enough " << enough;
    EXPECT_EQ(a.scanned, b.scanned) << "enough " << enough;
    EXPECT_EQ(fast.state, plain.state) << "enough " << enough;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, CsvScanTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return CaseName(info.param.name); });

TEST(CsvReadTest, FieldLongerThanBuffer) {
  const std::string field(200000, 'x');
  const std::string text = "\"" + field + "\",b\n";
  EXPECT_EQ(Describe(text, 65536), "[" + field + "|b]");
}


}  // namespace

namespace {

// Each record as Describe shows it, read with the given delimiter.
std::string DescribeWith(char delimiter, std::string_view bytes, size_t chunk) {
  ByteSource source{bytes, 0, chunk};
  CsvInput input = MakeCsvInput(ReadByteSource, &source);
  input.delimiter = delimiter;
  CsvRecord record;
  std::string out;
  while (ReadCsvRecord(input, record)) {
    out += '[';
    for (size_t i = 0; i < record.fieldCount; ++i) {
      if (i > 0) out += '|';
      out += record.fields[i];
    }
    out += ']';
  }
  return out;
}

struct DelimiterCase {
  std::string_view name;
  char delimiter;
  std::string_view input;
  std::string_view expected;
};

// Expected values: RFC 4180 with the semicolon or the tab in the comma's place, as
// spreadsheets in Spanish-language locales write it; the comma is then plain data.
constexpr DelimiterCase kDelimiterCases[] = {
    {"SemicolonRecords", ';', "a;b\r\nc;d\r\n", "[a|b][c|d]"},
    {"SemicolonQuoted", ';', "\"x;y\";z\n", "[x;y|z]"},
    {"CommaIsDataBetweenSemicolons", ';', "a,b;c\n", "[a,b|c]"},
    {"TabRecords", '\t', "a\tb\nc\t\"d\te\"\n", "[a|b][c|d\te]"},
    {"SemicolonIsDataBetweenCommas", ',', "a;b,c\n", "[a;b|c]"},
};

class CsvDelimiterTest : public testing::TestWithParam<std::tuple<DelimiterCase, size_t>> {};

TEST_P(CsvDelimiterTest, Records) {
  const DelimiterCase& c = std::get<0>(GetParam());
  EXPECT_EQ(DescribeWith(c.delimiter, c.input, std::get<1>(GetParam())), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Files, CsvDelimiterTest,
                         testing::Combine(testing::ValuesIn(kDelimiterCases), testing::Values(1, 65536)),
                         [](const auto& info) {
                           return CaseName(std::get<0>(info.param).name) + "_chunk" +
                                  std::to_string(std::get<1>(info.param));
                         });

struct DetectCase {
  std::string_view name;
  std::string input;
  char expected;
};

const std::string kLongName(70000, 'x');

// Expected values: the delimiter a person reading the header would see.
const DetectCase kDetectCases[] = {
    {"Comma", "kind,paternal,maternal\r\nperson;a;b\r\n", ','},
    {"Semicolon", "kind;paternal;maternal\nperson,a,b\n", ';'},
    {"Tab", "kind\tpaternal\tmaternal\n", '\t'},
    {"QuotedNamesHideTheirDelimiters", "\"a;b;c\",\"d;e\";f;g\n", ';'},
    {"QuotedLineBreakIsNotTheLineEnd", "\"a\nb\";c;d\n,,,,,\n", ';'},
    {"TieIsAComma", "a,b;c\n", ','},
    {"NoneIsAComma", "kind\n", ','},
    {"Empty", "", ','},
    {"NoLineEnd", "a;b;c", ';'},
    {"LongerThanTheBuffer", "a;b;" + kLongName + ",", ';'},
};

class DetectDelimiterTest : public testing::TestWithParam<std::tuple<DetectCase, size_t>> {};

TEST_P(DetectDelimiterTest, FromTheFirstLineWithoutConsumingIt) {
  const DetectCase& c = std::get<0>(GetParam());
  ByteSource source{c.input, 0, std::get<1>(GetParam())};
  CsvInput input = MakeCsvInput(ReadByteSource, &source);
  input.delimiter = DetectCsvDelimiter(input);
  EXPECT_EQ(input.delimiter, c.expected);
  // Every byte is still there: the records are those of the same input read afresh.
  std::string records;
  CsvRecord record;
  while (ReadCsvRecord(input, record)) {
    records += '[';
    for (size_t i = 0; i < record.fieldCount; ++i) {
      if (i > 0) records += '|';
      records += record.fields[i];
    }
    records += ']';
  }
  EXPECT_EQ(records, DescribeWith(c.expected, c.input, 65536));
}

INSTANTIATE_TEST_SUITE_P(Headers, DetectDelimiterTest,
                         testing::Combine(testing::ValuesIn(kDetectCases), testing::Values(1, 7, 65536)),
                         [](const auto& info) {
                           return CaseName(std::get<0>(info.param).name) + "_chunk" +
                                  std::to_string(std::get<1>(info.param));
                         });

struct MarkCase {
  std::string_view name;
  std::string_view input;
  bool mark;
  std::string_view expected;
};

// Expected values: spreadsheets write the UTF-8 mark before quoted and unquoted headers alike;
// bytes that only begin like the mark are data.
constexpr MarkCase kMarkCases[] = {
    {"BeforeQuotedField", "\xEF\xBB\xBF\"kind\",b\n", true, "[kind|b]"},
    {"BeforeUnquotedField", "\xEF\xBB\xBFkind,b\n", true, "[kind|b]"},
    {"Alone", "\xEF\xBB\xBF", true, ""},
    {"HalfAMark", "\xEF\xBBx\n", false, "[\xEF\xBBx]"},
    {"NoMark", "kind\n", false, "[kind]"},
    {"Empty", "", false, ""},
};

class ByteOrderMarkTest : public testing::TestWithParam<std::tuple<MarkCase, size_t>> {};

TEST_P(ByteOrderMarkTest, SkippedAtTheStart) {
  const MarkCase& c = std::get<0>(GetParam());
  ByteSource source{c.input, 0, std::get<1>(GetParam())};
  CsvInput input = MakeCsvInput(ReadByteSource, &source);
  EXPECT_EQ(SkipByteOrderMark(input), c.mark);
  std::string out;
  CsvRecord record;
  while (ReadCsvRecord(input, record)) {
    out += '[';
    for (size_t i = 0; i < record.fieldCount; ++i) {
      if (i > 0) out += '|';
      out += record.fields[i];
    }
    out += ']';
    EXPECT_EQ(record.strayQuoteField, -1);
  }
  EXPECT_EQ(out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Starts, ByteOrderMarkTest,
                         testing::Combine(testing::ValuesIn(kMarkCases), testing::Values(1, 65536)),
                         [](const auto& info) {
                           return CaseName(std::get<0>(info.param).name) + "_chunk" +
                                  std::to_string(std::get<1>(info.param));
                         });

struct LimitCase {
  std::string_view name;
  std::string record;  // followed by a good record, "next,row\n"
  CsvLimit limit;
};

std::string Repeated(std::string_view text, size_t count) {
  std::string out;
  out.reserve(text.size() * count);
  for (size_t i = 0; i < count; ++i) out += text;
  return out;
}

// Expected values: the bounds in csv.h, met exactly and passed by one.
const LimitCase kLimitCases[] = {
    {"FieldsAtTheBound", std::string(kMaxCsvFields - 1, ',') + "\n", CsvLimit::None},
    {"OneFieldTooMany", std::string(kMaxCsvFields, ',') + "\n", CsvLimit::Fields},
    {"FieldAtTheBound", std::string(kMaxCsvFieldBytes, 'x') + "\n", CsvLimit::None},
    {"FieldOneByteTooLong", std::string(kMaxCsvFieldBytes + 1, 'x') + "\n", CsvLimit::FieldBytes},
    {"QuotedFieldTooLongWithLineBreaks",
     "\"" + Repeated("ab\r\n,\"\"", kMaxCsvFieldBytes / 5) + "\",b\n", CsvLimit::FieldBytes},
    {"RecordAtTheBound", Repeated(std::string(kMaxCsvFieldBytes, 'x') + ",", 3) +
                             std::string(kMaxCsvRecordBytes - 3 * kMaxCsvFieldBytes, 'x') + "\n",
     CsvLimit::None},
    {"RecordOneByteTooLong", Repeated(std::string(kMaxCsvFieldBytes, 'x') + ",", 4) + "x\n",
     CsvLimit::RecordBytes},
    {"LineOfCommasLongerThanTheRecord", std::string(3 * kMaxCsvRecordBytes, ',') + "\n",
     CsvLimit::Fields},
};

class CsvLimitTest : public testing::TestWithParam<LimitCase> {};

TEST_P(CsvLimitTest, RecordPastABoundKeepsNothingAndTheNextIsRead) {
  const LimitCase& c = GetParam();
  const std::string text = c.record + "next,row\n";
  ByteSource source{text, 0, 65536};
  CsvInput input = MakeCsvInput(ReadByteSource, &source);
  CsvRecord record;
  ASSERT_TRUE(ReadCsvRecord(input, record));
  EXPECT_EQ(record.overLimit, c.limit);
  if (c.limit == CsvLimit::None) {
    size_t bytes = 0;
    for (size_t i = 0; i < record.fieldCount; ++i) bytes += record.fields[i].size();
    EXPECT_EQ(bytes + record.fieldCount - 1, c.record.size() - 1);  // all but the delimiters
  } else {
    EXPECT_EQ(record.fieldCount, 0u);
    EXPECT_LE(record.text.capacity(), 2 * kMaxCsvRecordBytes);
  }
  ASSERT_TRUE(ReadCsvRecord(input, record));
  EXPECT_EQ(record.overLimit, CsvLimit::None);
  ASSERT_EQ(record.fieldCount, 2u);
  EXPECT_EQ(record.fields[0], "next");
  EXPECT_FALSE(ReadCsvRecord(input, record));
}

INSTANTIATE_TEST_SUITE_P(Bounds, CsvLimitTest, testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// Hands out its bytes, then fails every read with the error.
struct FailingSource {
  std::string_view bytes;
  size_t position;
  int error;
};

ReadResult ReadThenFail(void* context, char* buffer, size_t size) {
  FailingSource& source = *static_cast<FailingSource*>(context);
  if (source.position == source.bytes.size()) return {0, source.error};
  size_t n = source.bytes.size() - source.position;
  if (n > size) n = size;
  std::memcpy(buffer, source.bytes.data() + source.position, n);
  source.position += n;
  return {n, 0};
}

TEST(CsvReadErrorTest, RecordCutByAFailedReadIsFlaggedAndTheInputEnds) {
  FailingSource source{"a,b\r\nc,d", 0, 5};
  CsvInput input = MakeCsvInput(ReadThenFail, &source);
  CsvRecord record;
  ASSERT_TRUE(ReadCsvRecord(input, record));
  EXPECT_EQ(input.readError, 0);  // the first record ended before the failed read
  EXPECT_EQ(record.fields[1], "b");
  ASSERT_TRUE(ReadCsvRecord(input, record));
  EXPECT_EQ(input.readError, 5);  // cut short: the rest of "c,d" may be missing
  EXPECT_FALSE(ReadCsvRecord(input, record));
}

TEST(CsvReadErrorTest, FailureBetweenRecords) {
  FailingSource source{"a,b\n", 0, 5};
  CsvInput input = MakeCsvInput(ReadThenFail, &source);
  CsvRecord record;
  ASSERT_TRUE(ReadCsvRecord(input, record));
  EXPECT_EQ(input.readError, 0);
  EXPECT_FALSE(ReadCsvRecord(input, record));
  EXPECT_EQ(input.readError, 5);
}

struct WriteCase {
  std::string_view name;
  char delimiter;
  std::string_view input;
  std::string_view expected;
};

// Expected values: RFC 4180 quoting, with the delimiter of the file in the comma's place;
// fields without special characters stay bare.
constexpr WriteCase kWriteCases[] = {
    {"Plain", ',', "abc", "abc"},
    {"Empty", ',', "", ""},
    {"Comma", ',', "a,b", "\"a,b\""},
    {"Quote", ',', "say \"x\"", "\"say \"\"x\"\"\""},
    {"LineFeed", ',', "a\nb", "\"a\nb\""},
    {"CarriageReturn", ',', "a\rb", "\"a\rb\""},
    {"SpacesNotQuoted", ',', " a ", " a "},
    {"CommaBareBetweenSemicolons", ';', "a,b", "a,b"},
    {"Semicolon", ';', "a;b", "\"a;b\""},
    {"QuoteBetweenSemicolons", ';', "say \"x\"", "\"say \"\"x\"\"\""},
};

class CsvWriteTest : public testing::TestWithParam<WriteCase> {};

TEST_P(CsvWriteTest, QuotesAndReadsBack) {
  const WriteCase& c = GetParam();
  std::string line;
  AppendCsvField(line, c.input, c.delimiter);
  EXPECT_EQ(line, c.expected);
  EXPECT_EQ(DescribeWith(c.delimiter, line + "\n", 65536), "[" + std::string(c.input) + "]");
  // An empty field alone writes as an empty line, which reads as a blank record.
  if (c.input.empty()) {
    EXPECT_EQ(Describe(line + "\n", 65536), "blank");
  }
}

INSTANTIATE_TEST_SUITE_P(Fields, CsvWriteTest, testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
