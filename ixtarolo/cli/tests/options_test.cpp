/*
 * Feeds command lines, already split into words and starting at the command, to ParseCliOptions
 * and checks the CliOptions it fills. The first table covers which lines are accepted, the command
 * chosen and the wording of refusals. Single tests then check that values reach their fields, and
 * a last table covers the delimiter and progress settings of batch. A new option therefore needs a
 * row for its refusals and a check of the value it stores.
 */
#include "ixtarolo/cli/options.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "ixtarolo/engine/tests/test_text.h"

namespace {

struct Case {
  std::string_view name;
  // Copying a Case copies only a handle to this list, not the words. The words live as long as the
  // table the row was written in, so rows belong in a table at namespace scope and not in a
  // temporary.
  std::initializer_list<const char*> args;
  bool ok;
  // Compared only when ok is true; in failing rows it shows which command the line was meant for
  // and has no effect.
  Command command;
  // A failing row needs some text here: an empty part is found in every message, so the row would
  // no longer check the wording.
  std::string_view messagePart;  // for failures: a part of the message
};

// The ValidateKeys row takes its key from WorkedPersonNamed as a bare pointer. It becomes a
// std::string only when the test runs, so the characters behind it must end in NUL and still exist
// then.
const Case kCases[] = {
    {"Person", {"person", "--paternal", "P", "--given", "G", "--birth", "1985-07-14", "--sex", "H",
                "--state", "JC"}, true, Command::Person, ""},
    {"PersonEqualsForm", {"person", "--maternal=M", "--given=G", "--birth=1985-07-14", "--sex=H",
                          "--state=JC"}, true, Command::Person, ""},
    {"PersonMissingState", {"person", "--given", "G", "--birth", "1985-07-14", "--sex", "H"},
     false, Command::Person, "--state is missing"},
    {"PersonWithCompanyOption", {"person", "--name", "X", "--given", "G", "--birth", "1985-07-14",
                                 "--sex", "H", "--state", "JC"}, false, Command::Person,
     "does not take --name"},
    {"OptionWithoutValue", {"person", "--given"}, false, Command::Person, "--given needs a value"},
    {"OptionTwice", {"company", "--name", "A", "--name", "B", "--founded", "2000-01-01"}, false,
     Command::Company, "--name is given twice"},
    {"UnknownOption", {"company", "--nombre", "A"}, false, Command::Company, "unknown option"},
    {"Company", {"company", "--name", "Acme", "--founded", "1999-12-31"}, true, Command::Company,
     ""},
    {"CompanyWithPersonOption", {"company", "--name", "Acme", "--founded", "1999-12-31", "--sex",
                                 "H"}, false, Command::Company, "only --name and --founded"},
    {"ExplainCompany", {"explain", "--name", "Acme", "--founded", "1999-12-31"}, true,
     Command::Explain, ""},
    {"ExplainMixed", {"explain", "--name", "Acme", "--founded", "1999-12-31", "--given", "G"},
     false, Command::Explain, "only --name and --founded"},
    {"BatchStdin", {"batch"}, true, Command::Batch, ""},
    {"BatchFileAndEncoding", {"batch", "people.csv", "--encoding", "cp1252"}, true,
     Command::Batch, ""},
    {"BatchBadEncoding", {"batch", "--encoding", "latin9"}, false, Command::Batch,
     "--encoding is utf-8 or cp1252"},
    {"BatchTwoFiles", {"batch", "a.csv", "b.csv"}, false, Command::Batch, "one too many"},
    {"BatchDelimiterSemicolon", {"batch", "--delimiter", ";"}, true, Command::Batch, ""},
    {"BatchDelimiterPipe", {"batch", "--delimiter=|"}, false, Command::Batch,
     "--delimiter is , or ; or tab"},
    {"BatchDelimiterMissing", {"batch", "--delimiter"}, false, Command::Batch,
     "--delimiter needs a value"},
    {"BatchProgress", {"batch", "--progress", "people.csv"}, true, Command::Batch, ""},
    {"BatchProgressTakesNoValue", {"batch", "--progress=yes"}, false, Command::Batch,
     "unknown option --progress"},
    {"BatchJobs", {"batch", "--jobs", "4"}, true, Command::Batch, ""},
    {"BatchJobsZero", {"batch", "--jobs=0"}, false, Command::Batch,
     "--jobs is a number from 1 to 256, not \"0\""},
    {"BatchJobsPastTheMost", {"batch", "--jobs", "257"}, false, Command::Batch, "not \"257\""},
    {"BatchJobsHuge", {"batch", "--jobs", "99999999999999999999"}, false, Command::Batch,
     "--jobs is a number"},
    {"BatchJobsNotANumber", {"batch", "--jobs", "4x"}, false, Command::Batch, "not \"4x\""},
    {"BatchJobsEmpty", {"batch", "--jobs="}, false, Command::Batch, "not \"\""},
    {"ValidateKeys", {"validate", WorkedPersonNamed("PerezLopezJuan").rfc.data(), "X"}, true,
     Command::Validate, ""},
    {"ValidateNothing", {"validate"}, false, Command::Validate, "at least one key"},
    {"HelpAnywhere", {"person", "--help"}, true, Command::Help, ""},
    {"HelpCommand", {"help"}, true, Command::Help, ""},
    {"NoCommand", {}, false, Command::Help, "no command"},
    {"UnknownCommand", {"persona"}, false, Command::Help, "unknown command"},
};

class ParseCliOptionsTest : public testing::TestWithParam<Case> {};

TEST_P(ParseCliOptionsTest, Parses) {
  const Case& c = GetParam();
  // The parser takes strings, so the words are copied here, with no program name in front: the
  // NoCommand row becomes an empty vector.
  const std::vector<std::string> args(c.args.begin(), c.args.end());
  CliOptions options;
  const ParseResult result = ParseCliOptions(args, options);
  // The message is printed on a mismatch, which shows why a line expected to parse was refused.
  EXPECT_EQ(result.ok, c.ok) << result.message;
  if (c.ok) {
    EXPECT_EQ(options.command, c.command);
  } else {
    EXPECT_NE(result.message.find(c.messagePart), std::string::npos) << result.message;
  }
}

INSTANTIATE_TEST_SUITE_P(CommandLines, ParseCliOptionsTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// Mixes the two ways to give a value, "--given Juan" and "--maternal=...". An empty value counts
// as given, so "--paternal" followed by "" is accepted. Values are stored as typed: "h" and "jc"
// stay in lower case and the UTF-8 bytes of the surname are untouched, so any further checking of
// them comes after parsing.
TEST(ParseCliOptionsTest, ValuesLandInTheirFields) {
  const std::vector<std::string> args = {"person",  "--paternal", "",      "--maternal=L\xC3\xB3pez",
                                         "--given", "Juan",       "--birth", "1985-07-14",
                                         "--sex",   "h",          "--state", "jc"};
  CliOptions options;
  ASSERT_TRUE(ParseCliOptions(args, options).ok);
  EXPECT_EQ(options.paternal, "");
  EXPECT_EQ(options.maternal, "L\xC3\xB3pez");
  EXPECT_EQ(options.given, "Juan");
  EXPECT_EQ(options.birth, "1985-07-14");
  EXPECT_EQ(options.sex, "h");
  EXPECT_EQ(options.state, "jc");
  EXPECT_FALSE(options.company);
}

TEST(ParseCliOptionsTest, JobsLandInTheirField) {
  CliOptions options;
  // 256 is the largest count accepted; the table above has 257 refused.
  ASSERT_TRUE(ParseCliOptions({"batch", "--jobs", "256"}, options).ok);
  EXPECT_EQ(options.jobs, 256);
  // Reuses the options that still hold 256, so this also checks that a parse clears what an
  // earlier one left behind.
  ASSERT_TRUE(ParseCliOptions({"batch"}, options).ok);
  EXPECT_EQ(options.jobs, 0);  // one per processor
}

// The file name comes after the option here and before it in the table above; both orders are
// accepted.
TEST(ParseCliOptionsTest, BatchFileAndEncoding) {
  const std::vector<std::string> args = {"batch", "--encoding=cp1252", "people.csv"};
  CliOptions options;
  ASSERT_TRUE(ParseCliOptions(args, options).ok);
  EXPECT_EQ(options.file, "people.csv");
  EXPECT_EQ(options.encoding, TextEncoding::Cp1252);
}

}  // namespace

namespace {

struct BatchOptionCase {
  std::string_view name;
  std::initializer_list<const char*> args;
  // '\0' means that no --delimiter was given, which keeps that case apart from an explicit comma.
  char delimiter;
  ProgressMode progress;
};

// Expected values: the header decides the delimiter and the terminal the progress line,
// unless the command line says otherwise; the last progress option given counts.
const BatchOptionCase kBatchOptionCases[] = {
    {"Defaults", {"batch"}, '\0', ProgressMode::Terminal},
    {"Comma", {"batch", "--delimiter=,"}, ',', ProgressMode::Terminal},
    {"TabByName", {"batch", "--delimiter", "tab"}, '\t', ProgressMode::Terminal},
    {"TabAsBackslashT", {"batch", "--delimiter", "\\t"}, '\t', ProgressMode::Terminal},
    {"TabItself", {"batch", "--delimiter=\t"}, '\t', ProgressMode::Terminal},
    {"Progress", {"batch", "-", "--progress"}, '\0', ProgressMode::Always},
    {"NoProgress", {"batch", "--no-progress"}, '\0', ProgressMode::Never},
    {"LastProgressOptionCounts", {"batch", "--no-progress", "--progress"}, '\0',
     ProgressMode::Always},
};

class BatchOptionTest : public testing::TestWithParam<BatchOptionCase> {};

// Each row must parse, so refused delimiters such as "|" belong in kCases. Three spellings lead to
// the same tab: the word "tab", a backslash followed by t, and the tab character itself.
TEST_P(BatchOptionTest, Values) {
  const BatchOptionCase& c = GetParam();
  CliOptions options;
  // An ASSERT, because the fields compared below mean nothing after a refused command line.
  ASSERT_TRUE(ParseCliOptions(std::vector<std::string>(c.args.begin(), c.args.end()), options).ok);
  EXPECT_EQ(options.delimiter, c.delimiter);
  EXPECT_EQ(options.progress, c.progress);
}

INSTANTIATE_TEST_SUITE_P(Batch, BatchOptionTest, testing::ValuesIn(kBatchOptionCases),
                         [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
