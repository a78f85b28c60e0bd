/*
 * Checks the command-line functions against tables of hand-worked cases. Option lines pass through
 * SplitCommandLine, ClassifyArgument and ChooseStartOption in the order the saver itself uses,
 * while ParseDecimal and HandleInOption get their text directly. Each table's name field becomes
 * part of the test name, so within a table the names must be unique and made of letters and digits
 * only.
 */
#include "zarerodi/shell/command_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

// An argument that does not exist is expected as an empty text with malformed false; malformed
// marks only a quote that never closes. The text read up to the end of the line is still expected
// then, as in UnterminatedQuoteInCopy. In QuotedStretchInsidePassedArgument, a and the quoted "b
// c" behind it are passed over together as argument 1, which makes d argument 2.
struct SplitCase {
  const char* name;
  std::string_view line;
  int index;
  std::string_view expected;
  bool malformed;
};

// Worked out by hand from the reader's rules: tab, LF, CR, space and comma separate; a quoted
// stretch groups; a quote-led argument ends at the next quote; anything else at a separator
// or a quote.
constexpr SplitCase kSplitCases[] = {
    {"PathOnly", "saver.scr", 0, "saver.scr", false},
    {"FirstOption", "saver.scr /s", 1, "/s", false},
    {"NoFirstOption", "saver.scr", 1, "", false},
    {"TrailingSeparators", "saver.scr \t\r\n, ", 1, "", false},
    {"CommaSeparates", "x.scr,/s", 1, "/s", false},
    {"TabSeparates", "x.scr\t/p\t123", 2, "123", false},
    {"QuotedPathWithSpaces", "\"C:\\My Savers\\x.scr\" /s", 0, "C:\\My Savers\\x.scr", false},
    {"OptionBehindQuotedPath", "\"C:\\My Savers\\x.scr\" /s", 1, "/s", false},
    {"EmptyQuotedArgument", "x.scr \"\"", 1, "", false},
    {"UnterminatedQuoteInCopy", "x.scr \"/s abc", 1, "/s abc", true},
    {"UnterminatedQuoteWhilePassing", "x.scr \"/s abc", 2, "", true},
    {"ColonStaysInArgument", "x.scr /p:1234", 1, "/p:1234", false},
    {"NoSecondArgumentAfterColon", "x.scr /p:1234", 2, "", false},
    {"QuoteEndsPlainArgument", "x.scr ab\"cd\"", 1, "ab", false},
    {"CharacterAfterClosingQuoteStartsArgument", "x.scr \"ab\"cd ef", 2, "cd", false},
    {"QuotedStretchInsidePassedArgument", "x.scr a\"b c\"d e", 2, "d", false},
    {"HighBytesAreOrdinary", "x.scr \xE1\xF1\xFC", 1, "\xE1\xF1\xFC", false},
    {"SeparatorsInsideQuotes", "x.scr \"a, b\"", 1, "a, b", false},
    {"EmptyLine", "", 0, "", false},
    {"OnlySeparators", " , ", 0, "", false},
    {"ThirdArgument", "x.scr /c 42 more", 3, "more", false},
};

class SplitCommandLineTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, CopiesArgument) {
  const SplitCase& c = GetParam();
  // SplitCommandLine takes a zero-terminated string, which a string_view does not promise, so the
  // line is copied first.
  const std::string line(c.line);
  char buffer[kArgumentCapacity];
  // With no zero byte in the buffer beforehand, the terminator that ends the compared text has to
  // come from SplitCommandLine.
  std::memset(buffer, 'Z', sizeof buffer);
  const int32_t result = SplitCommandLine(line.c_str(), buffer, c.index);
  // Only the sign of the result is checked: negative means malformed.
  EXPECT_EQ(result < 0, c.malformed);
  EXPECT_EQ(std::string_view(buffer), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SplitCommandLineTest, testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The line has no argument 4, so nothing is copied and the old text must still be gone. Otherwise
// a caller that reuses its buffer would take the previous argument for the new one.
TEST(SplitCommandLine, EmptiesBufferBeforeScan) {
  char buffer[kArgumentCapacity] = "left over";
  SplitCommandLine("x.scr", buffer, 4);
  EXPECT_STREQ(buffer, "");
}

// With its slash the argument has 301 characters; 259 of them and the terminator fill the 260
// bytes. The cut is not an error, so the result must stay non-negative.
TEST(SplitCommandLine, LongArgumentCutTo259) {
  const std::string argument(300, 'a');
  const std::string line = "x.scr /" + argument + " next";
  // The eight extra bytes keep their Z unless the function writes past its capacity.
  char buffer[kArgumentCapacity + 8];
  std::memset(buffer, 'Z', sizeof buffer);
  ASSERT_GE(SplitCommandLine(line.c_str(), buffer, 1), 0);
  EXPECT_EQ(std::strlen(buffer), 259u);
  EXPECT_EQ(buffer[0], '/');
  EXPECT_EQ(buffer[kArgumentCapacity], 'Z');  // nothing written past the 260 bytes
  // The part that was cut off must be skipped and not turn up as argument 2.
  SplitCommandLine(line.c_str(), buffer, 2);
  EXPECT_STREQ(buffer, "next");
}

TEST(SplitCommandLine, LongQuotedArgumentCutTo259) {
  const std::string line = "x.scr \"" + std::string(400, 'q') + "\"";
  char buffer[kArgumentCapacity + 8];
  std::memset(buffer, 'Z', sizeof buffer);
  // A non-negative result also shows that the closing quote was found, although it lies far beyond
  // the last character that fits.
  ASSERT_GE(SplitCommandLine(line.c_str(), buffer, 1), 0);
  EXPECT_EQ(std::strlen(buffer), 259u);
  EXPECT_EQ(buffer[kArgumentCapacity], 'Z');
}

TEST(SplitCommandLine, LongCommandLine) {
  // About 5000 characters: the wanted argument far behind the start, then one huge argument.
  std::string line = "x.scr";
  // Counts the fillers so that the index of the last argument is known: starting from 5
  // characters, 1662 fillers of 3 bring the line to 4991, and "last" is argument 1663.
  int count = 0;
  while (line.size() < 4990) {
    line += " /a";
    ++count;
  }
  line += " last";
  char buffer[kArgumentCapacity];
  ASSERT_GE(SplitCommandLine(line.c_str(), buffer, count + 1), 0);
  EXPECT_STREQ(buffer, "last");
  // One index past the last argument is no error, only an empty text.
  ASSERT_GE(SplitCommandLine(line.c_str(), buffer, count + 2), 0);
  EXPECT_STREQ(buffer, "");
  const std::string single = "x.scr " + std::string(5000, 'k');
  ASSERT_GE(SplitCommandLine(single.c_str(), buffer, 1), 0);
  EXPECT_EQ(std::strlen(buffer), 259u);
}

// The classifier sees just the split result and the buffer, so an empty pair of quotes counts as
// missing, exactly like no argument at all.
struct ClassifyCase {
  const char* name;
  std::string_view line;
  ArgumentResult expected;
};

constexpr ClassifyCase kClassifyCases[] = {
    {"Present", "x.scr /s", ArgumentResult::ArgPresent},
    {"Missing", "x.scr", ArgumentResult::ArgMissing},
    {"EmptyQuotes", "x.scr \"\"", ArgumentResult::ArgMissing},
    {"OnlySeparators", "x.scr , \t", ArgumentResult::ArgMissing},
    {"Unterminated", "x.scr \"/s", ArgumentResult::ArgMalformed},
};

class ClassifyArgumentTest : public testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyArgumentTest, ClassifiesFirstOption) {
  const ClassifyCase& c = GetParam();
  const std::string line(c.line);
  // Can stay uninitialized because SplitCommandLine empties it before anything reads it.
  char buffer[kArgumentCapacity];
  const int32_t split = SplitCommandLine(line.c_str(), buffer, 1);
  EXPECT_EQ(ClassifyArgument(split, buffer), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ClassifyArgumentTest, testing::ValuesIn(kClassifyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// WrapsTwice loses 2^32 two times: 10000000000 - 8589934592 = 1410065408. A minus is an ordinary
// byte, 45 - 48 = -3, so "-1" gives -3 * 10 + 1 = -29, stored as 4294967267. A leading byte 2 is
// the exception to the byte rule and negates the number, so 5 behind it gives 4294967291. That
// literal is written in two pieces because the 5 would otherwise be read as part of the hex
// escape.
struct DecimalCase {
  const char* name;
  std::string_view text;
  uint32_t expected;
};

// Decimal arithmetic by hand; wrapping is modulo 2^32; non-digits count as (byte - 48).
constexpr DecimalCase kDecimalCases[] = {
    {"Empty", "", 0},
    {"Zero", "0", 0},
    {"Handle", "1234567", 1234567},
    {"LeadingZeros", "000042", 42},
    {"Largest", "4294967295", 4294967295u},
    {"WrapsPastLargest", "4294967296", 0},
    {"WrapsTwice", "10000000000", 1410065408u},
    {"NonDigitTakenAsIs", "1:", 20},  // 1*10 + (58-48)
    {"MinusIsNotASign", "-1", static_cast<uint32_t>(-3 * 10 + 1)},
    {"ControlCodeTwoNegates", "\x02" "5", static_cast<uint32_t>(-5)},
};

class ParseDecimalTest : public testing::TestWithParam<DecimalCase> {};

TEST_P(ParseDecimalTest, Value) {
  const DecimalCase& c = GetParam();
  const std::string text(c.text);
  EXPECT_EQ(ParseDecimal(text.c_str()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ParseDecimalTest, testing::ValuesIn(kDecimalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The letter behind the slash or dash decides, in either case, and the rest of the word is
// ignored: "/settings" starts the saver because of its s. Later arguments play no part in the
// choice.
struct OptionCase {
  const char* name;
  std::string_view line;
  StartOption expected;
};

// The option letters and their modes; anything not starting with / or - is a usage error.
constexpr OptionCase kOptionCases[] = {
    {"SlashS", "x.scr /s", StartOption::Saver},
    {"DashUpperS", "x.scr -S", StartOption::Saver},
    {"ScreenWord", "x.scr /Screen", StartOption::Saver},
    {"SaverWithMoreWords", "x.scr /s now please", StartOption::Saver},
    {"SettingsMeansSaver", "x.scr /settings", StartOption::Saver},
    {"Preview", "x.scr /p 1234", StartOption::Preview},
    {"PreviewUpper", "x.scr -P", StartOption::Preview},
    {"Configure", "x.scr /c", StartOption::Configure},
    {"ConfigureColon", "x.scr /c:1234", StartOption::Configure},
    {"PlayR", "x.scr /r", StartOption::Play},
    {"PlayUpperD", "x.scr -D", StartOption::Play},
    {"SlashAlone", "x.scr /", StartOption::Usage},
    {"LetterAlone", "x.scr s", StartOption::Usage},
    {"UnknownLetter", "x.scr /x", StartOption::Usage},
    {"Unterminated", "x.scr \"/s", StartOption::Usage},
    {"NoArgument", "x.scr", StartOption::Ask},
    {"EmptyQuotes", "x.scr \"\"", StartOption::Ask},
    {"QuotedOption", "x.scr \"/s\"", StartOption::Saver},
};

class ChooseStartOptionTest : public testing::TestWithParam<OptionCase> {};

TEST_P(ChooseStartOptionTest, Option) {
  const OptionCase& c = GetParam();
  const std::string line(c.line);
  char buffer[kArgumentCapacity];
  // Runs the whole chain instead of passing a ready-made ArgumentResult, so a change in the
  // splitter that alters the meaning of an option fails here too.
  const ArgumentResult r = ClassifyArgument(SplitCommandLine(line.c_str(), buffer, 1), buffer);
  EXPECT_EQ(ChooseStartOption(r, buffer), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ChooseStartOptionTest, testing::ValuesIn(kOptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected text is a plain pointer because null and empty differ: "/p:" has an empty handle
// and the search ends there, while "/p" sends the caller on to the next argument.
struct HandleCase {
  const char* name;
  std::string_view option;
  const char* expected;  // null: the handle is the next argument
};

// The colon right behind the option letter carries the handle; anywhere else it does not.
constexpr HandleCase kHandleCases[] = {
    {"PreviewColon", "/p:131140", "131140"},
    {"ConfigureColon", "/c:42", "42"},
    {"DashUpperColon", "-P:7", "7"},
    {"EmptyAfterColon", "/p:", ""},
    {"TextAfterColonKept", "/p:12ab", "12ab"},
    {"SecondColonKept", "/c::5", ":5"},
    {"NoColon", "/p", nullptr},
    {"ColonLater", "/preview:12", nullptr},
    {"ColonFirst", "/:12", nullptr},
    {"SlashAlone", "/", nullptr},
    {"Empty", "", nullptr},
};

class HandleInOptionTest : public testing::TestWithParam<HandleCase> {};

TEST_P(HandleInOptionTest, TextBehindColon) {
  const HandleCase& c = GetParam();
  // Must outlive the checks below, since the returned pointer may point into this string.
  const std::string option(c.option);
  const char* handle = HandleInOption(option.c_str());
  if (c.expected == nullptr) {
    EXPECT_EQ(handle, nullptr);
  } else {
    // Stops the case on null, so the text is compared only when there is one.
    ASSERT_NE(handle, nullptr);
    EXPECT_STREQ(handle, c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, HandleInOptionTest, testing::ValuesIn(kHandleCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
