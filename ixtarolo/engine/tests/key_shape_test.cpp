/*
 * Feeds extreme texts and impossible dates to the person and company key functions and checks the
 * form of what comes back: a fixed length and an alphabet of capitals and digits. One table of
 * texts drives both parameterised tests through HasKeyShape. A last test fills the request
 * structure itself, to reach fields that hold no terminator.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "ixtarolo/engine/identifiers.h"
#include "ixtarolo/engine/tests/test_text.h"

namespace {

bool IsKeyCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

::testing::AssertionResult HasKeyShape(std::string_view key, size_t length, bool leadingHyphen) {
  if (key.size() != length) {
    return ::testing::AssertionFailure() << "\"" << key << "\" has " << key.size() << " characters";
  }
  for (size_t i = 0; i < key.size(); ++i) {
    // With leadingHyphen set, position 0 must be a hyphen and even a capital fails there; a hyphen
    // at any other position is a stray byte.
    const bool ok = (leadingHyphen && i == 0) ? key[i] == '-' : IsKeyCharacter(key[i]);
    if (!ok) {
      return ::testing::AssertionFailure() << "\"" << key << "\" has a stray byte at " << i;
    }
  }
  return ::testing::AssertionSuccess();
}

std::string AllBytes() {
  std::string bytes;
  // Starts at 1 because a NUL would end the text early. The counter is an int so that it can reach
  // 256 and stop the loop.
  for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

struct Case {
  std::string_view name;
  // Owns its bytes: some rows are built at run time, and a view of those temporaries would dangle.
  std::string text;
};

// Inputs no office would write; expected: keys of fixed length in their alphabet regardless.
const Case kCases[] = {
    {"Empty", ""},
    {"OnlySpaces", std::string(259, ' ')},
    {"EveryByte", AllBytes()},
    {"OnlyEnyes", "\xF1\xD1\xF1\xD1"},
    {"OneLetterWords", "a b c d e f"},
    {"ParticlesOnly", "de la de los y "},
    {"LongFields", std::string(300, 'z')},
};

class KeyShapeTest : public testing::TestWithParam<Case> {};

TEST_P(KeyShapeTest, PersonKeys) {
  const Case& c = GetParam();
  for (const std::string_view sex : {"H", "", "\xFF"}) {
    const Person person{c.text, c.text, c.text, 65535, 65535, 65535, sex, c.text};
    EXPECT_TRUE(HasKeyShape(PersonRfc(person), kRfcLength, false));
    EXPECT_TRUE(HasKeyShape(PersonCurp(person), kCurpLength, false));
  }
}

TEST_P(KeyShapeTest, CompanyKey) {
  const Case& c = GetParam();
  EXPECT_TRUE(HasKeyShape(CompanyRfc(c.text, 0, 0, 0), kRfcLength, true));
}

INSTANTIATE_TEST_SUITE_P(OddInputs, KeyShapeTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// A field filled to its last byte without a NUL is read as 259 characters, never beyond
// (the RFC worked apart from this code for three names of 259 A's).
TEST(KeyShapeTest, UnterminatedFields) {
  PersonRequest person;
  // Must come before the dates are set, or it would overwrite them.
  std::memset(&person, 'a', sizeof person);
  person.birthYear = 1985;
  person.birthMonth = 7;
  person.birthDay = 14;
  char rfc[kFieldSize];
  char curp[kFieldSize];
  ComputePersonRfc(person, rfc);
  ComputeCurp(person, curp);
  EXPECT_STREQ(rfc, "AAAA8507142W8");
  EXPECT_TRUE(HasKeyShape(curp, kCurpLength, false));
}

}  // namespace
