#include "ixtarolo/cli/validate.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ixtarolo/engine/tests/test_text.h"

namespace {

struct Case {
  std::string_view name;
  std::string_view key;
  KeyType type;
  std::string_view problemPart;  // empty for a valid key; else a part of the first problem
};

// Expected values: each invalid key is one of the engine's worked keys with one character
// changed, and the problem is the one that change makes (the worked keys themselves are
// valid, below). The issued keys' check characters were worked by hand with the published
// values (& 24, enye 38).
constexpr Case kCases[] = {
    {"PersonRfcSmallLetters", "pelj8507142a5", KeyType::PersonRfc, ""},
    {"PersonRfcWrongCheck", "PELJ8507142A4", KeyType::PersonRfc, "check character is 4"},
    {"CompanyRfcWrongCheck", "PCO950301KU2", KeyType::CompanyRfc, "check character is 2"},
    {"CurpWrongCheck", "PELJ850714HJCRPN08", KeyType::Curp, "check digit is 8"},
    {"RfcMonth13", "PELJ8513142A5", KeyType::PersonRfc, "date 851314"},
    {"RfcFeb29NonLeapYear", "PELJ8502292A5", KeyType::PersonRfc, "date 850229"},
    {"CurpFeb29NonLeapYear", "PELJ850229HJCRPN09", KeyType::Curp, "date 850229"},
    {"RfcDigitInName", "PEL18507142A5", KeyType::PersonRfc, "character 4 must be a letter"},
    {"RfcHomoclaveO", "PELJ8507142O5", KeyType::PersonRfc, "character 12 must be a homoclave"},
    {"RfcCheckNotDigitOrA", "PELJ8507142AB", KeyType::PersonRfc, "character 13 must be a check"},
    {"CurpSexX", "PELJ850714XJCRPN09", KeyType::Curp, "character 11 must be the sex"},
    {"CurpStateZZ", "PELJ850714HZZRPN09", KeyType::Curp, "must be a state code"},
    {"CurpVowelForConsonant", "PELJ850714HJCAPN09", KeyType::Curp, "character 14 must be a "
                                                                   "consonant"},
    {"IssuedEnye", "DI\xD1" "010101AB2", KeyType::CompanyRfc, ""},
    {"IssuedAmpersand", "AB&010101AB2", KeyType::CompanyRfc, ""},
    {"IssuedEnyeWrongCheck", "DI\xD1" "010101ABA", KeyType::CompanyRfc,
     "the check character is A, the other characters give 2"},
    {"CompanyRfcPlaceAsTyped", "PC1950301KU1", KeyType::CompanyRfc,
     "character 3 must be a letter"},
    {"TooShort", "PELJ850714", KeyType::Unknown, "has 10 characters"},
    {"Empty", "", KeyType::Unknown, "has 0 characters"},
};

class ValidateKeyTest : public testing::TestWithParam<Case> {};

TEST_P(ValidateKeyTest, Verdict) {
  const Case& c = GetParam();
  const KeyVerdict verdict = ValidateKey(c.key);
  EXPECT_EQ(verdict.type, c.type);
  if (c.problemPart.empty()) {
    EXPECT_TRUE(verdict.problems.empty()) << verdict.problems.front();
  } else {
    ASSERT_FALSE(verdict.problems.empty());
    EXPECT_NE(verdict.problems.front().find(c.problemPart), std::string::npos)
        << verdict.problems.front();
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, ValidateKeyTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return CaseName(info.param.name); });

void ExpectValid(std::string_view key, KeyType type) {
  const KeyVerdict verdict = ValidateKey(key);
  EXPECT_EQ(verdict.type, type) << key;
  EXPECT_TRUE(verdict.problems.empty()) << key << ": " << verdict.problems.front();
}

// Every worked key is valid (a CURP when its sex and state are of the lists); a legal
// entity's also as offices write it, without the hyphen.
TEST(ValidateKeyTest, WorkedKeysAreValid) {
  for (const WorkedPerson& row : kWorkedPeople) {
    if (!row.rfc.empty()) ExpectValid(row.rfc, KeyType::PersonRfc);
    if (!row.curp.empty() && SexAndStateFromTheLists(row.person)) {
      ExpectValid(row.curp, KeyType::Curp);
    }
  }
  for (const WorkedCompany& row : kWorkedCompanies) {
    ExpectValid(row.rfc, KeyType::CompanyRfc);
    ExpectValid(row.rfc.substr(1), KeyType::CompanyRfc);
  }
}

}  // namespace
