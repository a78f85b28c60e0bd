/*
 * Asks ExtractCommandArgument for one argument of a command line at a time and checks both the
 * code it returns and the text it leaves in the buffer. A table covers quoting and blanks on short
 * lines, and two separate tests cover long input. Codes 2 and 4 both come with an empty text, so
 * only the code tells a missing argument from an empty one.
 */
#include "ixtarolo/shell/command_argument.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

#include "ixtarolo/engine/identifiers.h"

namespace {

// Placed in the buffer before the call; a line with unbalanced quotes must leave it there, while a
// missing or empty argument must overwrite it with "".
constexpr char kUntouched[] = "untouched";

struct Case {
  std::string_view name;
  // The thorn row splits its literal because the b after \xFE would otherwise be read as one more
  // hex digit.
  std::string_view line;
  int n;
  // 1 for an argument found, 2 for none at that index, 3 for unbalanced quotes, 4 for an empty
  // one. ThreeQuotesMalformed asks for argument 0, which stands before the quotes, and still
  // expects 3: the quotes are judged over the whole line.
  int result;
  std::string_view output;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Expected values follow the calculator's command-line rules: quotes group blanks and are
// dropped, a trailing run of blanks is followed by an empty argument, 0xFE reads as a blank.
constexpr Case kCases[] = {
    {"QuotedPathWithSpaces", "\"C:\\Program Files\\Ixtarolo\\ixtarolo.exe\" /x", 0, 1,
     "C:\\Program Files\\Ixtarolo\\ixtarolo.exe"},
    {"ArgumentAfterQuotedPath", "\"C:\\Program Files\\ixtarolo.exe\" /x", 1, 1, "/x"},
    {"QuotesInsideArgument", "a\"b c\"d", 0, 1, "ab cd"},
    {"ThreeQuotesMalformed", "a \"b\" \"c", 0, 3, kUntouched},
    {"MissingArgument", "ixtarolo.exe", 1, 2, ""},
    {"TrailingBlanksGiveEmpty", "ixtarolo.exe   ", 1, 4, ""},
    {"NothingAfterTheEmpty", "ixtarolo.exe   ", 2, 2, ""},
    {"QuotesOnly", "prog \"\"", 1, 4, ""},
    {"ThornReadsAsBlank", "prog a\xFE" "b", 1, 1, "a b"},
    {"TabSeparates", "prog\tsecond", 1, 1, "second"},
    {"QuotedTabIsBlank", "\"a\tb\" c", 0, 1, "a b"},
    {"LeadingBlanksSkipped", "   prog  x", 0, 1, "prog"},
    {"RunOfBlanksSeparates", "   prog  x", 1, 1, "x"},
    {"EmptyLine", "", 0, 4, ""},
    {"BlanksOnly", "   ", 0, 4, ""},
    {"QuotedBlanksStayInArgument", "\"a b\" \"c d\" e", 1, 1, "c d"},
};

class ExtractCommandArgumentTest : public testing::TestWithParam<Case> {};

TEST_P(ExtractCommandArgumentTest, SplitsLikeTheCalculator) {
  const Case& c = GetParam();
  std::string line(c.line);
  char output[kFieldSize];
  std::strcpy(output, kUntouched);
  EXPECT_EQ(ExtractCommandArgument(line.c_str(), c.n, output), c.result);
  EXPECT_EQ(std::string_view(output), c.output);
}

INSTANTIATE_TEST_SUITE_P(Lines, ExtractCommandArgumentTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A 5000-character line: no overrun, the long argument cut to 259, later arguments found.
TEST(ExtractCommandArgument, LongCommandLine) {
  std::string longArgument(4000, 'x');
  // The pieces are 18, 4000, 12, 968 and 2 characters long. Argument 1 is the run of x, 2 the
  // quoted text, 3 the run of y and 4 the z, so index 5 is the first one missing.
  std::string line = "\"C:\\ixtarolo.exe\" " + longArgument + " \"tail end\" " +
                     std::string(5000 - 18 - 4000 - 12 - 2, 'y') + " z";
  ASSERT_EQ(line.size(), 5000u);
  char output[kFieldSize + 8];
  std::memset(output, 0x5A, sizeof output);
  // Cutting an argument is not reported: the code is the same 1 as for one that fits.
  EXPECT_EQ(ExtractCommandArgument(line.c_str(), 1, output), 1);
  EXPECT_EQ(std::string(output), std::string(kFieldSize - 1, 'x'));
  for (size_t i = kFieldSize; i < sizeof output; ++i) ASSERT_EQ(output[i], 0x5A) << i;
  EXPECT_EQ(ExtractCommandArgument(line.c_str(), 2, output), 1);
  EXPECT_STREQ(output, "tail end");
  EXPECT_EQ(ExtractCommandArgument(line.c_str(), 4, output), 1);
  EXPECT_STREQ(output, "z");
  EXPECT_EQ(ExtractCommandArgument(line.c_str(), 5, output), 2);
}

// A program in a folder whose path is longer than 191 characters still finds its path.
TEST(ExtractCommandArgument, DeepProgramPath) {
  // 3 + 120 + 1 + 100 + 13 = 237 characters, above 191 yet short enough for kFieldSize, so the
  // path must come back whole.
  std::string path = "C:\\" + std::string(120, 'a') + "\\" + std::string(100, 'b') +
                     "\\ixtarolo.exe";
  ASSERT_GT(path.size(), 191u);
  std::string line = "\"" + path + "\"";
  char output[kFieldSize];
  EXPECT_EQ(ExtractCommandArgument(line.c_str(), 0, output), 1);
  EXPECT_EQ(std::string(output), path);
}

}  // namespace
