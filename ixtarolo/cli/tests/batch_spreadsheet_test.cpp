// The files Mexican offices save, as a spreadsheet writes their bytes: one small sheet of
// people and a company (accents, enye, "de la", "Ma. Luisa", a legal name with commas and
// quotes), saved in each way an office saves it. Each either gives the keys of its clean
// UTF-8 twin or says, row by row or for the file, why not: never another key in silence; and
// one job and four give the same bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "ixtarolo/cli/batch.h"
#include "ixtarolo/cli/tests/cli_test_support.h"
#include "ixtarolo/engine/tests/test_text.h"

namespace {

// The clean twin: UTF-8, ISO dates, commas, CRLF.
constexpr std::string_view kCleanSheet =
    "kind,paternal,maternal,given,company,date,sex,state\r\n"
    "person,P\xC3\xA9rez,L\xC3\xB3pez,Juan,,1985-07-14,H,JC\r\n"
    "person,Mu\xC3\xB1oz,de la Cruz,Ma. Luisa,,1980-05-17,M,DF\r\n"
    "person,Hern\xC3\xA1ndez,,Jos\xC3\xA9 Mar\xC3\xAD" "a,,2001-12-03,H,NE\r\n"
    "company,,,,\"Compa\xC3\xB1\xC3\xAD" "a \"\"La Costa\"\", S.A.\",1995-03-01,,\r\n";

// One saved sheet and what the batch must answer to it. A non-empty rowError asks more than that
// the text turns up: a compared row that gives keys instead of an error then fails the test.
struct SheetCase {
  std::string_view name;
  std::string_view bytes;
  bool encodingGiven;  // --encoding cp1252 given
  int status;
  std::string_view rowError;  // in the error column of every row with an accent, or empty
  std::string_view message;   // on standard error, or empty for none
};

// Rows are compared with the clean sheet by position, so a case must keep its order of people and
// company and may only stop early. Day-first dates must name the same day: 03/12/2001 is the clean
// sheet's 2001-12-03. The literals break after \xED and \xAD because a hex escape takes in every
// hex digit that follows, and the next letter, a, is one.
constexpr SheetCase kSheetCases[] = {
    {"Windows1252WithoutAFlag",
     "kind,paternal,maternal,given,company,date,sex,state\r\n"
     "person,P\xE9rez,L\xF3pez,Juan,,1985-07-14,H,JC\r\n"
     "person,Mu\xF1oz,de la Cruz,Ma. Luisa,,1980-05-17,M,DF\r\n"
     "person,Hern\xE1ndez,,Jos\xE9 Mar\xED" "a,,2001-12-03,H,NE\r\n"
     "company,,,,\"Compa\xF1\xED" "a \"\"La Costa\"\", S.A.\",1995-03-01,,\r\n",
     false, 0, "", ""},
    {"Windows1252SemicolonsDayFirst",
     "kind;paternal;maternal;given;company;date;sex;state\r\n"
     "person;P\xE9rez;L\xF3pez;Juan;;14/07/1985;H;JC\r\n"
     "person;Mu\xF1oz;de la Cruz;Ma. Luisa;;17/05/1980;M;DF\r\n"
     "person;Hern\xE1ndez;;Jos\xE9 Mar\xED" "a;;03/12/2001;H;NE\r\n"
     "company;;;;\"Compa\xF1\xED" "a \"\"La Costa\"\", S.A.\";01/03/1995;;\r\n",
     false, 0, "", ""},
    {"Windows1252Flagged",
     "kind,paternal,maternal,given,company,date,sex,state\r\n"
     "person,P\xE9rez,L\xF3pez,Juan,,14-07-1985,H,JC\r\n"
     "person,Mu\xF1oz,de la Cruz,Ma. Luisa,,17-05-1980,M,DF\r\n"
     "person,Hern\xE1ndez,,Jos\xE9 Mar\xED" "a,,03-12-2001,H,NE\r\n"
     "company,,,,\"Compa\xF1\xED" "a \"\"La Costa\"\", S.A.\",01-03-1995,,\r\n",
     true, 0, "", ""},
    {"Utf8MarkTabsDayFirst",
     "\xEF\xBB\xBFkind\tpaternal\tmaternal\tgiven\tcompany\tdate\tsex\tstate\r\n"
     "person\tP\xC3\xA9rez\tL\xC3\xB3pez\tJuan\t\t14/07/1985\tH\tJC\r\n"
     "person\tMu\xC3\xB1oz\tde la Cruz\tMa. Luisa\t\t17/05/1980\tM\tDF\r\n"
     "person\tHern\xC3\xA1ndez\t\tJos\xC3\xA9 Mar\xC3\xAD" "a\t\t3/12/2001\tH\tNE\r\n"
     "company\t\t\t\t\"Compa\xC3\xB1\xC3\xAD" "a \"\"La Costa\"\", S.A.\"\t1/3/1995\t\t\r\n",
     false, 0, "", ""},
    {"Utf8GivenAsWindows1252", kCleanSheet, true, 2,
     "holds UTF-8 letters read as Windows-1252", "rows were not computed"},
    {"Utf8MarkGivenAsWindows1252",
     "\xEF\xBB\xBFkind,paternal,maternal,given,company,date,sex,state\r\n"
     "person,P\xC3\xA9rez,L\xC3\xB3pez,Juan,,1985-07-14,H,JC\r\n",
     true, 2, "", "starts with a UTF-8 byte-order mark, so it is UTF-8"},
    {"Utf16Tabs",
     std::string_view("\xFF\xFEk\0i\0n\0d\0\t\0p\0a\0t\0\r\0\n\0", 24), false, 2, "",
     "is UTF-16 text (as \"Unicode text\" saves it); the batch reads UTF-8 and"},
    {"TwoDigitYears",
     "kind,paternal,maternal,given,company,date,sex,state\r\n"
     "person,P\xC3\xA9rez,L\xC3\xB3pez,Juan,,14/07/85,H,JC\r\n",
     false, 2, "write the year with four digits", "1 of 1 row was not computed"},
    {"SpreadsheetDayNumbers",
     "kind,paternal,maternal,given,company,date,sex,state\r\n"
     "person,P\xC3\xA9rez,L\xC3\xB3pez,Juan,,31242,H,JC\r\n",
     false, 2,
     "this is a spreadsheet date number; format the column as a date (AAAA-MM-DD or "
     "DD/MM/AAAA) before saving",
     "1 of 1 row was not computed; the error column says why"},
};

struct SheetRun {
  int status;
  std::string output;
  std::string messages;
};

// Runs the whole batch over bytes in memory, with temporary files standing for standard output and
// standard error.
SheetRun RunSheet(std::string_view bytes, bool encodingGiven, int jobs) {
  ByteSource source{bytes, 0, 7};
  CsvInput input = MakeCsvInput(ReadByteSource, &source);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  BatchOptions options;
  options.jobs = jobs;
  // Without the flag the UTF-8 passed below is not final: the first two cases hold Windows-1252
  // bytes and get their keys only because the input may decide.
  options.detectEncoding = !encodingGiven;
  const TextEncoding encoding = encodingGiven ? TextEncoding::Cp1252 : TextEncoding::Utf8;
  const int status = RunBatch(input, encoding, out, err, options);
  // Read back before the closes below, since a tmpfile is deleted when it is closed.
  SheetRun run{status, ReadBack(out), ReadBack(err)};
  std::fclose(out);
  std::fclose(err);
  return run;
}

struct RowKeys {
  std::string rfc, curp, error;
};

// The rfc, curp and error columns of each row after the header.
std::vector<RowKeys> KeysOf(const std::string& output) {
  // rfind limited to position 0 is a starts-with test; a mark found there is three bytes long and
  // is cut off before parsing.
  const std::string text = output.rfind("\xEF\xBB\xBF", 0) == 0 ? output.substr(3) : output;
  ByteSource source{text};
  CsvInput input = MakeCsvInput(ReadByteSource, &source);
  // Found from the output itself, so the same reader serves comma, semicolon and tab sheets.
  input.delimiter = DetectCsvDelimiter(input);
  CsvRecord record;
  std::vector<RowKeys> rows;
  // The flag is cleared in the loop's step, which also runs after continue, so just the first
  // record is skipped. Records under three fields are passed over because n - 3 is unsigned and
  // would wrap to a huge index.
  for (bool header = true; ReadCsvRecord(input, record); header = false) {
    if (header || record.fieldCount < 3) continue;
    const size_t n = record.fieldCount;
    // Counted from the end, so the columns before them do not matter: with 11 fields these are 8,
    // 9 and 10.
    rows.push_back({std::string(record.fields[n - 3]), std::string(record.fields[n - 2]),
                    std::string(record.fields[n - 1])});
  }
  return rows;
}

class BatchSpreadsheetTest : public testing::TestWithParam<SheetCase> {};

// Takes the clean sheet's keys as the reference, runs the case with one job and with four, then
// checks each row for either the reference keys or an error.
TEST_P(BatchSpreadsheetTest, TwinKeysOrAReason) {
  const SheetCase& c = GetParam();
  const SheetRun clean = RunSheet(kCleanSheet, false, 1);
  ASSERT_EQ(clean.status, 0) << clean.messages;
  const std::vector<RowKeys> twin = KeysOf(clean.output);
  // Three people and a company. Without this check a reference that lost rows would shorten the
  // loop below and let wrong keys pass.
  ASSERT_EQ(twin.size(), 4u);

  const SheetRun one = RunSheet(c.bytes, c.encodingGiven, 1);
  const SheetRun four = RunSheet(c.bytes, c.encodingGiven, 4);
  EXPECT_EQ(one.status, c.status) << one.messages;
  EXPECT_TRUE(one.output == four.output) << "one job and four differ";
  EXPECT_EQ(one.messages, four.messages);
  // An empty message demands silence on standard error, not merely that nothing is checked.
  if (c.message.empty()) {
    EXPECT_EQ(one.messages, "");
  } else {
    EXPECT_NE(one.messages.find(c.message), std::string::npos) << one.messages;
  }
  const std::vector<RowKeys> rows = KeysOf(one.output);
  // Bounded by both lists because some cases hold a single row, compared with the first clean one.
  // If a refused file yields no rows, the body never runs and the status and message checks carry
  // the case.
  for (size_t i = 0; i < rows.size() && i < twin.size(); ++i) {
    if (!rows[i].error.empty()) {
      // A row with an error must not also show a key. The row number counts the header as row 1,
      // so i = 0 is reported as row 2.
      EXPECT_EQ(rows[i].rfc, "") << "row " << i + 2;
      if (!c.rowError.empty()) {
        EXPECT_NE(rows[i].error.find(c.rowError), std::string::npos) << rows[i].error;
      }
      continue;
    }
    // Reached only by rows without an error, which a case with a rowError does not allow.
    EXPECT_TRUE(c.rowError.empty()) << "row " << i + 2 << " computed";
    EXPECT_EQ(rows[i].rfc, twin[i].rfc) << "row " << i + 2;
    EXPECT_EQ(rows[i].curp, twin[i].curp) << "row " << i + 2;
  }
  // The loop stops at the shorter list, so a row missing from a successful run would show only in
  // this count.
  if (c.status == 0) {
    EXPECT_EQ(rows.size(), twin.size());
  }
}

// A sheet added to the table becomes a test of its own, called by its name field.
INSTANTIATE_TEST_SUITE_P(Sheets, BatchSpreadsheetTest, testing::ValuesIn(kSheetCases),
                         [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
