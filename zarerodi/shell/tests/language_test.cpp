/*
 * Tests IsSpanishLanguage with a table of named identifiers around the edges of the accepted
 * range, then counts the accepted ones among all 65536.
 */
#include "zarerodi/shell/language.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LanguageCase {
  // Becomes the test's name suffix, so it must be unique in the table and hold only letters and
  // digits.
  const char* name;
  uint16_t languageId;
  bool spanish;
};

// Windows language identifiers: primary language in the low 10 bits (0x0A Spanish),
// sublanguage in the high 6; Spanish sublanguages run from 1 to 20.
constexpr LanguageCase kCases[] = {
    {"SpainTraditional", 0x040A, true}, {"Mexico", 0x080A, true},
    {"SpainModern", 0x0C0A, true},      {"UnitedStatesSpanish", 0x540A, false},
    {"LastSpanish", 0x500A, true},      {"NeutralSpanish", 0x000A, false},
    {"EnglishUs", 0x0409, false},       {"Catalan", 0x0403, false},
    {"HighBitsSpanishish", 0xFC0A, false}, {"Portuguese", 0x0416, false},
};

class LanguageTest : public testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageTest, SpanishOrNot) {
  EXPECT_EQ(IsSpanishLanguage(GetParam().languageId), GetParam().spanish);
}

INSTANTIATE_TEST_SUITE_P(Table, LanguageTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Language, EveryIdentifierCounted) {
  int spanish = 0;
  // The counter is wider than 16 bits because a uint16_t would wrap from 0xFFFF to 0 and never end
  // the loop.
  for (uint32_t id = 0; id <= 0xFFFF; ++id) spanish += IsSpanishLanguage(static_cast<uint16_t>(id));
  // One for each step of 0x400 from 0x040A to 0x500A.
  EXPECT_EQ(spanish, 20);
}

}  // namespace
