#include "ixtarolo/cli/person_names.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <tuple>

#include "ixtarolo/engine/tests/test_text.h"

namespace {

struct NameCase {
  std::string_view name;
  std::string_view text;
  TextEncoding encoding;
  bool inOnePass;  // false for a text only the two steps read
};

constexpr TextEncoding kUtf8 = TextEncoding::Utf8;
constexpr TextEncoding kCp1252 = TextEncoding::Cp1252;

// Expected values: the Latin-1 letters are the two-byte UTF-8 characters C2 A0 to C3 BF and the
// Windows-1252 bytes A0 to FF; the rest of the cases are where one pass must stop short.
constexpr NameCase kNameCases[] = {
    {"AsciiSurname", "Lopez", kUtf8, true},
    {"AccentsAndEnye", "Mu\xC3\xB1oz Ord\xC3\xB3\xC3\xB1" "ez", kUtf8, true},
    {"ParticleAndEnye", "\xC3\x91" "a de la Pe\xC3\xB1" "a", kUtf8, true},
    {"LongWordsAndSpaces", "  Maria  de los Angeles   Gutierrez-Solana ", kUtf8, true},
    {"AccentInsideAWord", "Echeverr\xC3\xAD" "a Hern\xC3\xA1ndez", kUtf8, true},
    {"LatinSymbolsDropped", "a\xC2\xA0" "b\xC2\xBF" "c \xC3\x97\xC3\xB7", kUtf8, true},
    {"DigitsAndPunctuation", "12 O'Higgins, Jr. 3rd", kUtf8, true},
    {"Empty", "", kUtf8, true},
    // Eight ASCII bytes at once, and where one word cannot be: the bytes beside the letters, a
    // word ending in a space before one starting with a space, leading spaces.
    {"BytesBesideTheLetters", "abc{def[ghi@jkl`Az^~ Za", kUtf8, true},
    {"SpaceEndsOneWordAndStartsTheNext", "abcdefg  hijklmn", kUtf8, true},
    {"SpaceEndsAWord", "abcdefg hijklmno p", kUtf8, true},
    {"LeadingSpacesOfAWord", "        abcdefgh", kUtf8, true},
    {"Utf8CharacterOutsideLatin1", "Andr\xC5\xA1", kUtf8, false},
    {"Utf8C1Control", "a\xC2\x85" "b", kUtf8, false},
    {"Utf8ThreeBytes", "Li \xE6\x9D\x8E", kUtf8, false},
    {"Utf8Cut", "Pe\xC3", kUtf8, false},
    {"Utf8LoneContinuation", "Pe\xA9rez", kUtf8, false},
    {"Utf8NulInAWord", std::string_view("abcdefg\0hijklmn", 15), kUtf8, false},
    {"Utf8NulAtTheEnd", std::string_view("ab\0", 3), kUtf8, false},
    {"Cp1252Letters", "Mu\xF1oz Ord\xF3\xF1" "ez de la Pe\xD1" "a", kCp1252, true},
    {"Cp1252LongAscii", "Rodriguez de la Cruz y Ortega", kCp1252, true},
    {"Cp1252Euro", "a\x80" "b", kCp1252, false},
    {"Cp1252Undefined", "a\x81" "b", kCp1252, false},
    {"Cp1252Nul", std::string_view("a\0b", 3), kCp1252, false},
    {"Cp1252ReallyUtf8", "P\xC3\xA9rez", kCp1252, false},
};

// The two steps the one pass stands for: the conversion, then the engine's preparation.
bool ReadInTwoSteps(std::string_view text, TextEncoding encoding, char* field, PersonName& name) {
  size_t written = 0;
  if (ToCp1252(text, encoding, field, kFieldSize - 1, written).error != ConversionError::None) {
    return false;
  }
  field[written] = '\0';
  if (encoding == TextEncoding::Cp1252 && LooksLikeUtf8Letters(text)) return false;
  PreparePersonName(field, name);
  return true;
}

class ReadLatinNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(ReadLatinNameTest, SameAsTwoSteps) {
  const NameCase& c = GetParam();
  char field[kFieldSize];
  PersonName name;
  ASSERT_EQ(ReadLatinName(c.text, c.encoding, field, name), c.inOnePass);
  if (!c.inOnePass) return;
  char twoStepField[kFieldSize];
  PersonName twoSteps;
  ASSERT_TRUE(ReadInTwoSteps(c.text, c.encoding, twoStepField, twoSteps));
  EXPECT_STREQ(field, twoStepField);
  EXPECT_EQ(View(name.normalised), View(twoSteps.normalised));
  EXPECT_EQ(name.normalised.text[name.normalised.length], '\0');
  EXPECT_EQ(name.particleLength, twoSteps.particleLength);
  EXPECT_EQ(name.heldEnye, twoSteps.heldEnye);
  if (twoSteps.heldEnye) {
    EXPECT_EQ(View(name.preparedEnyeAsX), View(twoSteps.preparedEnyeAsX));
  }
}

INSTANTIATE_TEST_SUITE_P(Names, ReadLatinNameTest, testing::ValuesIn(kNameCases),
                         [](const auto& info) { return CaseName(info.param.name); });

TEST(ReadLatinNameTest, NameLongerThanTheFieldTakesTwoSteps) {
  char field[kFieldSize];
  PersonName name;
  EXPECT_TRUE(ReadLatinName(std::string(259, 'a'), kUtf8, field, name));
  EXPECT_EQ(name.normalised.length, 259);
  EXPECT_FALSE(ReadLatinName(std::string(260, 'a'), kUtf8, field, name));
}

}  // namespace
