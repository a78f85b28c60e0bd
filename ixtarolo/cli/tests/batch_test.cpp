/*
 * Feeds CSV text to RunBatch through a read callback and compares the output stream, the error
 * stream and the exit code with expected text. A Source or a temporary file stands behind a
 * CsvInput, the batch writes to two temporary files, and ReadBack brings those into output and
 * messages, which the tests inspect. The fixture's first pair of files serves one Run, while
 * RunWith and RunOn open a new pair, so a test that runs a second batch goes through them. The
 * fault tests steer their reads through file-level variables that have to be set before each batch
 * starts.
 */
#include "ixtarolo/cli/batch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "ixtarolo/cli/input_file.h"
#include "ixtarolo/cli/tests/cli_test_support.h"
#include "ixtarolo/engine/tests/test_text.h"

namespace {

// Holds a view, not a copy, so the text behind it has to live until the batch returns. Position
// never passes the size of the bytes, which keeps the subtraction in ReadAll from wrapping.
struct Source {
  std::string_view bytes;
  size_t position;
};

// Gives as much as the buffer takes and moves the position on, so a long input comes in several
// pieces. Once the bytes are used up the count is 0, which tells the batch that the input has
// ended.
ReadResult ReadAll(void* context, char* buffer, size_t size) {
  Source& source = *static_cast<Source*>(context);
  size_t n = source.bytes.size() - source.position;
  if (n > size) n = size;
  std::memcpy(buffer, source.bytes.data() + source.position, n);
  source.position += n;
  return {n, 0};
}

// Runs a batch over bytes; the output and the messages on the error stream.
class BatchTest : public testing::Test {
 protected:
  void SetUp() override {
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    ASSERT_NE(out_, nullptr);
    ASSERT_NE(err_, nullptr);
  }
  void TearDown() override {
    std::fclose(out_);
    std::fclose(err_);
  }
  // Uses the files SetUp opened and the batch's default options. Both streams are read back before
  // returning, so a test sees the texts of this run in output and messages.
  int Run(std::string_view bytes, TextEncoding encoding = TextEncoding::Utf8) {
    Source source{bytes, 0};
    CsvInput input = MakeCsvInput(ReadAll, &source);
    const int status = RunBatch(input, encoding, out_, err_);
    output = ReadBack(out_);
    messages = ReadBack(err_);
    return status;
  }
  // The same in-memory input as Run, but with options and always as UTF-8. The Source is local,
  // which is enough because the batch has finished reading when RunOn returns.
  int RunWith(std::string_view bytes, const BatchOptions& options) {
    Source source{bytes, 0};
    CsvInput input = MakeCsvInput(ReadAll, &source);
    return RunOn(input, options);
  }
  // Takes any CsvInput, so that a test can bring its own read callback.
  int RunOn(CsvInput& input, const BatchOptions& options) {
    // The old pair is replaced before the batch, so a second run in one test starts from empty
    // files and its text does not follow that of the first.
    std::fclose(out_);
    std::fclose(err_);
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    const int status = RunBatch(input, TextEncoding::Utf8, out_, err_, options);
    output = ReadBack(out_);
    messages = ReadBack(err_);
    return status;
  }
  // What the last run wrote to each stream; every run overwrites both.
  std::string output;
  std::string messages;

 private:
  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
};

// Has no line end, so that each test adds its own or goes on with more columns. Its eight columns
// are the field count that short rows are measured against.
constexpr char kHeader[] = "kind,paternal,maternal,given,company,date,sex,state";

// Expected keys: the shared worked examples (Perez Lopez Juan; Productos de la Costa).
TEST_F(BatchTest, GoodRowsGetTheirKeys) {
  const std::string input = std::string(kHeader) +
                            "\n"
                            "person,P\xC3\xA9rez,L\xC3\xB3pez,Juan,,1985-07-14,H,JC\n"
                            "company,,,,\"Productos de la Costa, S.A. de C.V.\",1995-03-01,,\n";
  EXPECT_EQ(Run(input), kExitSuccess);
  EXPECT_EQ(output, std::string(kHeader) +
                        WithWorkedKeys(",rfc,curp,error\r\n"
                                       "person,P\xC3\xA9rez,L\xC3\xB3pez,Juan,,1985-07-14,H,JC,"
                                       "@PerezLopezJuan_RFC@,@PerezLopezJuan_CURP@,\r\n"
                                       "company,,,,\"Productos de la Costa, S.A. de C.V.\","
                                       "1995-03-01,,,@ProductosDeLaCosta_RFC@,,\r\n"));
  EXPECT_EQ(messages, "");
}

// Row numbers count the header as row 1, so the first data row is row 2. That row has two faults,
// and both are reported in one error field, joined by a semicolon; 2001 is no leap year, so 29
// February does not exist. The field holds commas and quotes, so it is quoted and its inner quotes
// are doubled. The good row between the bad ones still gets its keys, though the exit code reports
// failure.
TEST_F(BatchTest, BadRowsNameRowAndColumnAndTheBatchGoesOn) {
  const std::string input = std::string(kHeader) +
                            "\n"
                            "person,,,Juan,,2001-02-29,H,JC\n"
                            "robot,,,,,,,\n"
                            "person,P\xC3\xA9rez,L\xC3\xB3pez,Juan,,1985-07-14,H,JC\n"
                            "company,,,,,1995-03-01,,\n";
  EXPECT_EQ(Run(input), kExitRowsFailed);
  EXPECT_EQ(output, std::string(kHeader) +
                        ",rfc,curp,error\r\n"
                        "person,,,Juan,,2001-02-29,H,JC,,,\"row 2, column paternal: is empty and so "
                        "is maternal: at least one surname is needed; row 2, column date: "
                        "\"\"2001-02-29\"\" is not a day of the calendar (years 1601 to 30827, "
                        "the day must exist in its month)\"\r\n"
                        "robot,,,,,,,,,,\"row 3, column kind: must be person or company\"\r\n"
                        "person,P\xC3\xA9rez,L\xC3\xB3pez,Juan,,1985-07-14,H,JC," +
                        WithWorkedKeys("@PerezLopezJuan_RFC@,@PerezLopezJuan_CURP@,") +
                        "\r\n"
                        "company,,,,,1995-03-01,,,,,\"row 5, column company: is empty: the legal "
                        "name is needed\"\r\n");
}

// The three commas before the quote end the state column and leave rfc and curp empty, so the
// error stands in its own column.
TEST_F(BatchTest, ErrorColumnQuotedWhenItHoldsAComma) {
  Run(std::string(kHeader) + "\nperson,,,Juan,,2001-02-29,H,JC\n");
  EXPECT_NE(output.find(",,,\"row 2, column paternal"), std::string::npos) << output;
}

// The expected text holds the same single bytes E9 and F3 as the input: rows go back in the
// encoding they came in, not as UTF-8.
TEST_F(BatchTest, Windows1252Input) {
  const std::string input = std::string(kHeader) + "\nperson,P\xE9rez,L\xF3pez,Juan,,1985-07-14,H,JC\n";
  EXPECT_EQ(Run(input, TextEncoding::Cp1252), kExitSuccess);
  EXPECT_NE(output.find(WithWorkedKeys("P\xE9rez,L\xF3pez,Juan,,1985-07-14,H,JC,"
                                        "@PerezLopezJuan_RFC@,@PerezLopezJuan_CURP@,")),
            std::string::npos);
}

// In UTF-8 the byte E9 opens a three-byte sequence, but an r follows it, so the field breaks at
// its second character.
TEST_F(BatchTest, Windows1252BytesReadAsUtf8AreAnError) {
  const std::string input = std::string(kHeader) + "\nperson,P\xE9rez,,Juan,,1985-07-14,H,JC\n";
  EXPECT_EQ(Run(input), kExitRowsFailed);
  EXPECT_NE(output.find("row 2, column paternal: is not valid UTF-8 (character 2)"),
            std::string::npos)
      << output;
}

// The three bytes E6 9D 8E are one valid UTF-8 character, the fourth after L, i and the space. The
// text decodes well, so the refusal is about the character and not about the encoding.
TEST_F(BatchTest, CharacterOutsideWindows1252) {
  const std::string input = std::string(kHeader) + "\nperson,Li \xE6\x9D\x8E,,Juan,,1985-07-14,H,JC\n";
  EXPECT_EQ(Run(input), kExitRowsFailed);
  EXPECT_NE(output.find("row 2, column paternal: has a character outside Windows-1252 "
                        "(character 4)"),
            std::string::npos)
      << output;
}

// Columns are found by name whatever their case or place. The unknown column note is carried
// through, the three new columns come after the last one of the input, and the byte order mark
// stays in front of the header.
TEST_F(BatchTest, ColumnsInAnyOrderExtraColumnsKeptMarkKept) {
  const std::string input =
      "\xEF\xBB\xBF" "Company,DATE,kind,note,paternal,maternal,given,sex,state\r\n"
      "Acme,1999-12-31,company,keep me,,,,,\r\n";
  EXPECT_EQ(Run(input), kExitSuccess);
  EXPECT_EQ(output,
            WithWorkedKeys("\xEF\xBB\xBF" "Company,DATE,kind,note,paternal,maternal,given,sex,"
                           "state,rfc,curp,error\r\n"
                           "Acme,1999-12-31,company,keep me,,,,,,@AcmeCheckA_RFC@,,\r\n"));
}

// The row is filled up to the header's eight fields before rfc, curp and error are added. Without
// the filling the message would land under another column.
TEST_F(BatchTest, ShortRowPaddedAndFlagged) {
  EXPECT_EQ(Run(std::string(kHeader) + "\nperson,a\n"), kExitRowsFailed);
  EXPECT_NE(output.find("person,a,,,,,,,,,\"row 2: the row has 2 fields, the header 8\"\r\n"),
            std::string::npos)
      << output;
}

// The blank line is row 2, so the robot row is row 3, which matches what an editor shows. No empty
// line is copied to the output.
TEST_F(BatchTest, BlankLinesSkippedButCounted) {
  Run(std::string(kHeader) + "\n\nrobot,,,,,,,\n");
  EXPECT_NE(output.find("row 3, column kind"), std::string::npos) << output;
  EXPECT_EQ(output.find("\r\n\r\n"), std::string::npos);
}

// All missing columns are named at once, in a fixed order. Without them no row can be read, so not
// even the header is written.
TEST_F(BatchTest, MissingColumnsNamed) {
  EXPECT_EQ(Run("kind,paternal,given\nperson,a,b\n"), kExitRowsFailed);
  EXPECT_NE(messages.find("no column maternal, company, date, sex, state"), std::string::npos)
      << messages;
  EXPECT_EQ(output, "");
}

TEST_F(BatchTest, EmptyInput) {
  EXPECT_EQ(Run(""), kExitRowsFailed);
  EXPECT_NE(messages.find("needs a header row"), std::string::npos);
}

// An open quote takes in the line end and everything after it, so the fault shows when the input
// ends; the message names the row in which the field began.
TEST_F(BatchTest, UnterminatedQuoteReported) {
  EXPECT_EQ(Run(std::string(kHeader) + "\nperson,\"open\n"), kExitRowsFailed);
  EXPECT_NE(output.find("row 2: a quoted field is not closed"), std::string::npos) << output;
}

// Files the reader would take wrongly are refused by name, with nothing written: UTF-16 (a
// spreadsheet's "Unicode text") would read as one column of odd bytes, and lines that end in
// a CR alone ("CSV (Macintosh)") as one header row holding the whole file.
struct RefusedCase {
  std::string_view name;
  std::string_view bytes;
  std::string_view message;
};

// The last case has a CRLF inside a quoted header field. It belongs to the field and is no line
// end, so the input still counts as one whose lines end in a CR alone. The case before it has a
// header and no rows, and is refused all the same.
constexpr RefusedCase kRefusedCases[] = {
    {"Utf16LittleEndianWithTabs",
     std::string_view("\xFF\xFEk\0i\0n\0d\0\t\0p\0\r\0\n\0", 20),
     "is UTF-16 text (as \"Unicode text\" saves it); the batch reads UTF-8 and"},
    {"Utf16BigEndian", std::string_view("\xFE\xFF\0k\0i\0n\0d\0,\0p", 14), "is UTF-16 text"},
    {"CrOnlyLineEnds",
     "kind,paternal,maternal,given,company,date,sex,state\r"
     "person,Perez,Lopez,Juan,,1985-07-14,H,JC\r",
     "the lines of the input end in a CR alone (as \"CSV (Macintosh)\" saves them)"},
    {"CrOnlyHeaderAlone", "kind,paternal,maternal,given,company,date,sex,state\r",
     "end in a CR alone"},
    {"CrOnlyAfterAQuotedHeader",
     "\"kind\",\"paternal\r\n\",maternal,given,company,date,sex,state\r"
     "person,P,,J,,1985-07-14,H,JC\r",
     "end in a CR alone"},
};

// BatchTest is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class BatchRefusedTest : public BatchTest, public testing::WithParamInterface<RefusedCase> {};

// A refused input shares its exit code with failed rows. The empty output is what tells them
// apart, since failed rows are still written with their error.
TEST_P(BatchRefusedTest, NamedAndNothingWritten) {
  const RefusedCase& c = GetParam();
  EXPECT_EQ(Run(c.bytes), kExitRowsFailed);
  EXPECT_EQ(output, "");
  EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
}

INSTANTIATE_TEST_SUITE_P(Inputs, BatchRefusedTest, testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// The counterpart of the refused cases: a CR inside a field is data as long as the lines end in LF
// or CRLF, and the two endings may be mixed in one input.
TEST_F(BatchTest, CrInsideAFieldAndCrlfLineEndsStillRead) {
  EXPECT_EQ(Run("kind,paternal,maternal,given,company,date,sex,state\r\n"
                "person,Pe\rrez,Lopez,Juan,,1985-07-14,H,JC\r\n"
                "person,Perez,Lopez,Juan,,1985-07-14,H,JC\n"),
            kExitSuccess)
      << messages;
  // A field that holds a CR is written in quotes, so that a reader does not take it for a line
  // end.
  EXPECT_NE(output.find("\"Pe\rrez\""), std::string::npos) << output;
  // PELJ comes from Perez, Lopez and Juan, and 850714 from 1985-07-14.
  EXPECT_NE(output.find("PELJ850714"), std::string::npos) << output;
}

TEST(BatchOutputTest, UnwritableOutputIsNoSuccess) {
  // A stream opened for reading refuses every write, as a full disk would.
  const char* path = "batch_output_test.tmp";
  // Opening with "rb" fails on a file that does not exist, so an empty one is made first.
  std::FILE* create = std::fopen(path, "wb");
  ASSERT_NE(create, nullptr);
  std::fclose(create);
  std::FILE* readOnly = std::fopen(path, "rb");
  std::FILE* err = std::tmpfile();
  ASSERT_NE(readOnly, nullptr);
  ASSERT_NE(err, nullptr);
  const std::string input = std::string(kHeader) + "\ncompany,,,,Acme,1999-12-31,,\n";
  Source source{input, 0};
  CsvInput csv = MakeCsvInput(ReadAll, &source);
  // The row itself is good, so the code can come from nothing but the failed write.
  EXPECT_EQ(RunBatch(csv, TextEncoding::Utf8, readOnly, err), kExitOutputNotWritten);
  EXPECT_NE(ReadBack(err).find("the output could not be written"), std::string::npos);
  std::fclose(readOnly);
  std::fclose(err);
  std::remove(path);
}

}  // namespace

namespace {

struct FileCase {
  std::string_view name;
  std::string_view input;
  char delimiter;  // as --delimiter gives it, or '\0'
  // The output with names between @ signs, which WithWorkedKeys replaces by the keys. The test
  // also takes the text "row " in it as the sign that the case has failing rows, so a case must
  // not use that text for anything else.
  std::string_view expected;
};

// Expected values: the shared worked keys (Acme, founded 1999-12-31; Productos de la Costa,
// whose punctuation the key ignores), with each file written back in its own form.
constexpr FileCase kFileCases[] = {
    {"MarkBeforeQuotedHeader",
     "\xEF\xBB\xBF\"kind\",\"paternal\",\"maternal\",\"given\",\"company\",\"date\",\"sex\",\"state\"\r\n"
     "company,,,,Acme,1999-12-31,,\r\n",
     '\0',
     "\xEF\xBB\xBF" "kind,paternal,maternal,given,company,date,sex,state,rfc,curp,error\r\n"
     "company,,,,Acme,1999-12-31,,,@AcmeCheckA_RFC@,,\r\n"},
    {"Semicolons",
     "kind;paternal;maternal;given;company;date;sex;state\r\n"
     "company;;;;Productos de la Costa, S.A. de C.V.;1995-03-01;;\r\n"
     "robot;;;;;;;\r\n",
     '\0',
     "kind;paternal;maternal;given;company;date;sex;state;rfc;curp;error\r\n"
     "company;;;;Productos de la Costa, S.A. de C.V.;1995-03-01;;;"
     "@ProductosDeLaCosta_RFC@;;\r\n"
     "robot;;;;;;;;;;row 3, column kind: must be person or company\r\n"},
    {"MarkAndSemicolonsAndQuotes",
     "\xEF\xBB\xBF\"kind\";\"company\";\"date\";\"paternal\";\"maternal\";\"given\";\"sex\";\"state\"\n"
     "company;\"Productos de la Costa; S.A. de C.V.\";1995-03-01;;;;;\n",
     '\0',
     "\xEF\xBB\xBF" "kind;company;date;paternal;maternal;given;sex;state;rfc;curp;error\r\n"
     "company;\"Productos de la Costa; S.A. de C.V.\";1995-03-01;;;;;;"
     "@ProductosDeLaCosta_RFC@;;\r\n"},
    {"Tabs",
     "kind\tpaternal\tmaternal\tgiven\tcompany\tdate\tsex\tstate\n"
     "company\t\t\t\tAcme\t1999-12-31\t\t\n",
     '\0',
     "kind\tpaternal\tmaternal\tgiven\tcompany\tdate\tsex\tstate\trfc\tcurp\terror\r\n"
     "company\t\t\t\tAcme\t1999-12-31\t\t\t@AcmeCheckA_RFC@\t\t\r\n"},
    // The header holds more commas than semicolons, so that only --delimiter gives ';'.
    {"DelimiterGivenOverridesTheHeader",
     "kind;company;date;paternal;maternal;given;sex;state;a,b,c,d,e,f,g,h,i,j\n"
     "company;Acme;1999-12-31;;;;;;x\n",
     ';',
     "kind;company;date;paternal;maternal;given;sex;state;a,b,c,d,e,f,g,h,i,j;rfc;curp;error\r\n"
     "company;Acme;1999-12-31;;;;;;x;@AcmeCheckA_RFC@;;\r\n"},
};

class BatchFileTest : public BatchTest, public testing::WithParamInterface<FileCase> {};

// With '\0' the batch finds the delimiter in the header and writes with the same one. In the
// Semicolons case the robot row's message has a comma but no quotes, since a comma does not
// separate there. In the last case the header holds 8 semicolons against 9 commas, so counting
// would choose the comma.
TEST_P(BatchFileTest, ReadAndWrittenInTheirOwnForm) {
  const FileCase& c = GetParam();
  BatchOptions options;
  options.delimiter = c.delimiter;
  const int status = RunWith(c.input, options);
  EXPECT_EQ(output, WithWorkedKeys(c.expected));
  const bool rowsFail = c.expected.find("row ") != std::string::npos;
  EXPECT_EQ(status, rowsFail ? kExitRowsFailed : kExitSuccess);
  // Standard error holds the summary line when rows fail, and nothing otherwise.
  EXPECT_EQ(messages.empty(), !rowsFail) << messages;
  if (rowsFail) {
    EXPECT_NE(messages.find("not computed; the error column says why"), std::string::npos);
  }
}

// The blank line is not counted, so four lines after the header make 3 rows. The last row has
// several faults but counts as one failed row. The second run checks the singular wording.
TEST_F(BatchTest, FailedRowsSummedUpOnStandardError) {
  EXPECT_EQ(Run(std::string(kHeader) + "\nperson,Perez,,Juan,,1985-07-14,H,JC\n\n"
                                       "robot,,,,,,,\nperson,,,,,1985-02-30,X,ZZ\n"),
            kExitRowsFailed);
  EXPECT_EQ(messages,
            "ixtarolo-cli batch: 2 of 3 rows were not computed; the error column says why\n");
  EXPECT_EQ(RunWith(std::string(kHeader) + "\nrobot,,,,,,,\n", BatchOptions{}), kExitRowsFailed);
  EXPECT_EQ(messages, "ixtarolo-cli batch: 1 of 1 row was not computed; the error column says why\n");
}

INSTANTIATE_TEST_SUITE_P(Spreadsheets, BatchFileTest, testing::ValuesIn(kFileCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// The oversized row is not echoed: eight empty fields stand in for it, followed by the empty keys
// and the reason. The reader still passes over the rest of that line, so the company row after it
// is read as row 3 and gets its key.
TEST_F(BatchTest, RowPastTheBoundsIsNamedAndTheBatchGoesOn) {
  const std::string input = std::string(kHeader) + "\n" + std::string(20000000, ',') +
                            "\ncompany,,,,Acme,1999-12-31,,\n";
  EXPECT_EQ(Run(input), kExitRowsFailed);
  EXPECT_EQ(output, std::string(kHeader) +
                        ",rfc,curp,error\r\n"
                        ",,,,,,,,,,row 2: the row has more than 16384 fields; it was not read\r\n" +
                        WithWorkedKeys("company,,,,Acme,1999-12-31,,,@AcmeCheckA_RFC@,,\r\n"));
}

TEST_F(BatchTest, FieldPastTheBoundsIsNamed) {
  // One byte more than the bound, the smallest field that has to be refused.
  const std::string input = std::string(kHeader) + "\ncompany,,,," +
                            std::string(kMaxCsvFieldBytes + 1, 'A') + ",1999-12-31,,\n";
  EXPECT_EQ(Run(input), kExitRowsFailed);
  EXPECT_NE(output.find("row 2: the row has a field longer than 1048576 bytes; it was not read"),
            std::string::npos)
      << output.substr(0, 300);
}

// The header's 8 fields and kMaxCsvFields more commas make 16392 fields, past the bound of 16384.
// A data row this long costs that row alone, but without a header no column is known, so the batch
// stops with nothing written.
TEST_F(BatchTest, HeaderPastTheBoundsIsRefused) {
  EXPECT_EQ(Run(std::string(kHeader) + std::string(kMaxCsvFields, ',') + "\nperson\n"),
            kExitRowsFailed);
  EXPECT_EQ(output, "");
  EXPECT_NE(messages.find("row 1 (the header) has more than 16384 fields"), std::string::npos)
      << messages;
}

// Reads through ReadAvailable from a file, with the system's read replaced by one that
// fails as the case says.
struct ReadFault {
  int error;     // errno of the failing read
  int failures;  // how many reads in a row fail
  int before;    // good reads before the first failure
};

// Variables at file level, because FaultyRead gets a descriptor, a buffer and a size and has no
// context argument to carry them.
ReadFault currentFault;
int readsMade = 0;

// Failing reads are counted too, so the failures form one unbroken run. With before 2 and failures
// 3, reads 0 and 1 succeed, reads 2 to 4 fail, and reads from 5 on succeed again.
long FaultyRead(int descriptor, char* buffer, size_t size) {
  const int read = readsMade++;
  if (read >= currentFault.before && read < currentFault.before + currentFault.failures) {
    // Fails the way the system's read does: -1 with the reason in errno.
    errno = currentFault.error;
    return -1;
  }
  // Small reads, so that the failure falls inside the rows.
  return SystemRead(descriptor, buffer, size < 64 ? size : 64);
}

ReadResult ReadFaultyFile(void* context, char* buffer, size_t size) {
  return ReadAvailable(static_cast<std::FILE*>(context), buffer, size, FaultyRead);
}

struct ReadFaultCase {
  std::string_view name;
  ReadFault fault;
  int status;
  // Data rows in the output, without the header; -1 when not even the header was written.
  int rowsOut;
  std::string_view message;  // a part of it; empty for none
};

// Enough rows for the faults to fall inside the text: 52 + 20 * 41 = 872 bytes take at least 14
// reads. Five good reads give 320 bytes, which hold the header and 6 whole rows (298 bytes), so
// the last row read is row 7. One good read gives 64 bytes, the header and a piece of row 2, so no
// data row comes out.
constexpr int kFaultRows = 20;

// Expected values: an interrupted read or one that would block is made again and loses
// nothing; any other failure stops the batch after the last whole row, with its reason.
// Each row is 41 bytes, the header 52, and every read gives at most 64.
const ReadFaultCase kReadFaultCases[] = {
    {"Interrupted", {EINTR, 3, 2}, kExitSuccess, kFaultRows, ""},
    {"WouldBlock", {EAGAIN, 5, 1}, kExitSuccess, kFaultRows, ""},
    {"InputOutputErrorOnTheSecondRead", {EIO, 1, 1}, kExitRowsFailed, 0,
     "reading people.csv failed after row 1: "},
    {"InputOutputErrorLater", {EIO, 1, 5}, kExitRowsFailed, 6,
     "reading people.csv failed after row 7: "},
    {"FirstReadFails", {EBADF, 1, 0}, kExitRowsFailed, -1, "cannot read people.csv: "},
};

class BatchReadFaultTest : public BatchTest, public testing::WithParamInterface<ReadFaultCase> {};

TEST_P(BatchReadFaultTest, RowsAndMessage) {
  const ReadFaultCase& c = GetParam();
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::string text = std::string(kHeader) + "\n";
  for (int i = 0; i < kFaultRows; ++i) text += "person,Perez,Lopez,Juan,,1985-07-14,H,JC\n";
  std::fwrite(text.data(), 1, text.size(), file);
  // Besides going back to the start, this flushes what fwrite still holds in the stream. The reads
  // go to the descriptor, past the stream's buffer, and would miss it.
  std::rewind(file);
  currentFault = c.fault;
  // The count goes on from the case before unless it is cleared, which would shift the failures.
  readsMade = 0;
  CsvInput input = MakeCsvInput(ReadFaultyFile, file);
  BatchOptions options;
  options.inputName = "people.csv";
  EXPECT_EQ(RunOn(input, options), c.status) << messages;
  std::fclose(file);
  size_t rows = 0;
  for (char ch : output) rows += ch == '\n';
  // The cast comes before the subtraction, so an empty output gives -1 and not a huge unsigned
  // number.
  EXPECT_EQ(static_cast<int>(rows) - 1, c.rowsOut) << output;
  if (c.message.empty()) {
    EXPECT_EQ(messages, "");
  } else {
    EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
    // The system's own text for the errno has to reach the user along with the file name and the
    // row.
    EXPECT_NE(messages.find(std::strerror(c.fault.error)), std::string::npos) << messages;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, BatchReadFaultTest, testing::ValuesIn(kReadFaultCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// Time moves on by 100 at each call, so the drawings do not depend on how fast the machine is.
uint64_t fakeNow = 0;
uint64_t FakeClock() { return fakeNow += 100; }

// Hands out small reads and moves the progress line on before each, as the command does.
struct ProgressSource {
  Source source;
  ProgressMeter* meter;
};

// The line is updated before the read, so it shows the bytes of the reads already made. Pieces of
// at most 512 bytes split the 123052 bytes of the test into at least 241 reads, which gives the
// meter many chances to draw.
ReadResult ReadWithProgress(void* context, char* buffer, size_t size) {
  ProgressSource& progress = *static_cast<ProgressSource*>(context);
  UpdateProgress(*progress.meter);
  const ReadResult result = ReadAll(&progress.source, buffer, size < 512 ? size : 512);
  progress.meter->bytesRead += static_cast<int64_t>(result.count);
  return result;
}

// Runs the same text twice, first without a meter and then with one, and compares the two outputs.
// The meter draws to a stream of its own, so whatever it shows can be told apart from the batch's
// messages.
TEST_F(BatchTest, ProgressIsOneLineErasedAtTheEndAndChangesNoByteOfTheOutput) {
  std::string input = std::string(kHeader) + "\n";
  for (int i = 0; i < 3000; ++i) input += "person,Perez,Lopez,Juan,,1985-07-14,H,JC\n";
  ASSERT_EQ(Run(input), kExitSuccess);
  const std::string plain = output;
  ASSERT_EQ(messages, "");

  std::FILE* progressErr = std::tmpfile();
  ASSERT_NE(progressErr, nullptr);
  // The size of the whole input is what the percentage is measured against.
  ProgressMeter meter = MakeProgressMeter(progressErr, static_cast<int64_t>(input.size()),
                                          FakeClock);
  ProgressSource source{{input, 0}, &meter};
  CsvInput csv = MakeCsvInput(ReadWithProgress, &source);
  BatchOptions options;
  options.progress = &meter;
  EXPECT_EQ(RunOn(csv, options), kExitSuccess);
  EXPECT_EQ(output, plain);
  EXPECT_EQ(messages, "");  // the batch's own error stream is untouched

  const std::string shown = ReadBack(progressErr);
  std::fclose(progressErr);
  EXPECT_EQ(shown.find('\n'), std::string::npos);
  EXPECT_NE(shown.find("ixtarolo-cli batch: "), std::string::npos);
  EXPECT_NE(shown.find(" rows, "), std::string::npos);
  EXPECT_NE(shown.find("%"), std::string::npos);
  // Erased: the last drawing is blanks between two carriage returns.
  const size_t lastDrawing = shown.rfind('\r', shown.size() - 2);
  // Stops the test when nothing was drawn, before back() is called on an empty string.
  ASSERT_NE(lastDrawing, std::string::npos);
  EXPECT_EQ(shown.back(), '\r');
  EXPECT_EQ(shown.find_first_not_of(' ', lastDrawing + 1), shown.size() - 1);
}

}  // namespace
