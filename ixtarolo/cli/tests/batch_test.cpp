#include "ixtarolo/cli/batch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

struct Source {
  std::string_view bytes;
  size_t position;
};

ReadResult ReadAll(void* context, char* buffer, size_t size) {
  Source& source = *static_cast<Source*>(context);
  size_t n = source.bytes.size() - source.position;
  if (n > size) n = size;
  std::memcpy(buffer, source.bytes.data() + source.position, n);
  source.position += n;
  return {n, 0};
}

std::string ReadBack(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  return text;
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
  int Run(std::string_view bytes, TextEncoding encoding = TextEncoding::Utf8) {
    Source source{bytes, 0};
    CsvInput input = MakeCsvInput(ReadAll, &source);
    const int status = RunBatch(input, encoding, out_, err_);
    output = ReadBack(out_);
    messages = ReadBack(err_);
    return status;
  }
  std::string output;
  std::string messages;

 private:
  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
};

constexpr char kHeader[] = "kind,paternal,maternal,given,company,date,sex,state";

// Expected keys: the engine's worked examples (Perez Lopez Juan; Productos de la Costa).
TEST_F(BatchTest, GoodRowsGetTheirKeys) {
  const std::string input = std::string(kHeader) +
                            "\n"
                            "person,P\xC3\xA9rez,L\xC3\xB3pez,Juan,,1985-07-14,H,JC\n"
                            "company,,,,\"Productos de la Costa, S.A. de C.V.\",1995-03-01,,\n";
  EXPECT_EQ(Run(input), kExitAllComputed);
  EXPECT_EQ(output, std::string(kHeader) +
                        ",rfc,curp,error\r\n"
                        "person,P\xC3\xA9rez,L\xC3\xB3pez,Juan,,1985-07-14,H,JC,PELJ8507142A5,"
                        "PELJ850714HJCRPN09,\r\n"
                        "company,,,,\"Productos de la Costa, S.A. de C.V.\",1995-03-01,,,"
                        "-PCO950301KU1,,\r\n");
  EXPECT_EQ(messages, "");
}

TEST_F(BatchTest, BadRowsNameRowAndColumnAndTheBatchGoesOn) {
  const std::string input = std::string(kHeader) +
                            "\n"
                            "person,,,Juan,,2001-02-29,H,JC\n"
                            "robot,,,,,,,\n"
                            "person,P\xC3\xA9rez,L\xC3\xB3pez,Juan,,1985-07-14,H,JC\n"
                            "company,,,,,1995-03-01,,\n";
  EXPECT_EQ(Run(input), kExitSomeRowsFailed);
  EXPECT_EQ(output, std::string(kHeader) +
                        ",rfc,curp,error\r\n"
                        "person,,,Juan,,2001-02-29,H,JC,,,\"row 2, column paternal: is empty and so "
                        "is maternal: at least one surname is needed; row 2, column date: "
                        "\"\"2001-02-29\"\" is not a day of the calendar (years 1601 to 30827, "
                        "the day must exist in its month)\"\r\n"
                        "robot,,,,,,,,,,\"row 3, column kind: must be person or company\"\r\n"
                        "person,P\xC3\xA9rez,L\xC3\xB3pez,Juan,,1985-07-14,H,JC,PELJ8507142A5,"
                        "PELJ850714HJCRPN09,\r\n"
                        "company,,,,,1995-03-01,,,,,\"row 5, column company: is empty: the legal "
                        "name is needed\"\r\n");
}

TEST_F(BatchTest, ErrorColumnQuotedWhenItHoldsAComma) {
  Run(std::string(kHeader) + "\nperson,,,Juan,,2001-02-29,H,JC\n");
  EXPECT_NE(output.find(",,,\"row 2, column paternal"), std::string::npos) << output;
}

TEST_F(BatchTest, Windows1252Input) {
  const std::string input = std::string(kHeader) + "\nperson,P\xE9rez,L\xF3pez,Juan,,1985-07-14,H,JC\n";
  EXPECT_EQ(Run(input, TextEncoding::Cp1252), kExitAllComputed);
  EXPECT_NE(output.find("P\xE9rez,L\xF3pez,Juan,,1985-07-14,H,JC,PELJ8507142A5,PELJ850714HJCRPN09,"),
            std::string::npos);
}

TEST_F(BatchTest, Windows1252BytesReadAsUtf8AreAnError) {
  const std::string input = std::string(kHeader) + "\nperson,P\xE9rez,,Juan,,1985-07-14,H,JC\n";
  EXPECT_EQ(Run(input), kExitSomeRowsFailed);
  EXPECT_NE(output.find("row 2, column paternal: is not valid UTF-8 (character 2)"),
            std::string::npos)
      << output;
}

TEST_F(BatchTest, CharacterOutsideWindows1252) {
  const std::string input = std::string(kHeader) + "\nperson,Li \xE6\x9D\x8E,,Juan,,1985-07-14,H,JC\n";
  EXPECT_EQ(Run(input), kExitSomeRowsFailed);
  EXPECT_NE(output.find("row 2, column paternal: has a character outside Windows-1252 "
                        "(character 4)"),
            std::string::npos)
      << output;
}

TEST_F(BatchTest, ColumnsInAnyOrderExtraColumnsKeptMarkKept) {
  const std::string input =
      "\xEF\xBB\xBF" "Company,DATE,kind,note,paternal,maternal,given,sex,state\r\n"
      "Acme,1999-12-31,company,keep me,,,,,\r\n";
  EXPECT_EQ(Run(input), kExitAllComputed);
  EXPECT_EQ(output,
            "\xEF\xBB\xBF" "Company,DATE,kind,note,paternal,maternal,given,sex,state,rfc,curp,error\r\n"
            "Acme,1999-12-31,company,keep me,,,,,,-ACM991231AYA,,\r\n");
}

TEST_F(BatchTest, ShortRowPaddedAndFlagged) {
  EXPECT_EQ(Run(std::string(kHeader) + "\nperson,a\n"), kExitSomeRowsFailed);
  EXPECT_NE(output.find("person,a,,,,,,,,,\"row 2: the row has 2 fields, the header 8\"\r\n"),
            std::string::npos)
      << output;
}

TEST_F(BatchTest, BlankLinesSkippedButCounted) {
  Run(std::string(kHeader) + "\n\nrobot,,,,,,,\n");
  EXPECT_NE(output.find("row 3, column kind"), std::string::npos) << output;
  EXPECT_EQ(output.find("\r\n\r\n"), std::string::npos);
}

TEST_F(BatchTest, MissingColumnsNamed) {
  EXPECT_EQ(Run("kind,paternal,given\nperson,a,b\n"), kExitSomeRowsFailed);
  EXPECT_NE(messages.find("no column maternal, company, date, sex, state"), std::string::npos)
      << messages;
  EXPECT_EQ(output, "");
}

TEST_F(BatchTest, EmptyInput) {
  EXPECT_EQ(Run(""), kExitSomeRowsFailed);
  EXPECT_NE(messages.find("needs a header row"), std::string::npos);
}

TEST_F(BatchTest, UnterminatedQuoteReported) {
  EXPECT_EQ(Run(std::string(kHeader) + "\nperson,\"open\n"), kExitSomeRowsFailed);
  EXPECT_NE(output.find("row 2: a quoted field is not closed"), std::string::npos) << output;
}

TEST(BatchOutputTest, UnwritableOutputIsNoSuccess) {
  // A stream opened for reading refuses every write, as a full disk would.
  const char* path = "batch_output_test.tmp";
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
  EXPECT_EQ(RunBatch(csv, TextEncoding::Utf8, readOnly, err), kExitSomeRowsFailed);
  EXPECT_NE(ReadBack(err).find("the output could not be written"), std::string::npos);
  std::fclose(readOnly);
  std::fclose(err);
  std::remove(path);
}

}  // namespace
