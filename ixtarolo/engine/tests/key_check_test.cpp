#include "ixtarolo/engine/key_check.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ixtarolo/engine/rfc.h"
#include "ixtarolo/engine/tests/test_text.h"

namespace {

struct Case {
  std::string_view name;
  std::string_view key;
  KeyType type;
  int problems;
  KeyFault firstFault;  // when problems > 0
  int firstPosition;
  char expected;  // for WrongCheckCharacter
};

// Expected values: issued legal-entity keys whose check characters were worked by hand with
// the published values (& 24, blank 37, enye 38); each faulty key is one of the engine's worked
// keys or of those with one character changed. The worked keys themselves are checked below.
constexpr Case kCases[] = {
    {"PersonRfcSmallLetters", "pelj8507142a5", KeyType::PersonRfc, 0, KeyFault::Length, 0, 0},
    {"IssuedEnye", "DI\xD1" "010101AB2", KeyType::CompanyRfc, 0, KeyFault::Length, 0, 0},
    {"IssuedSmallEnye", "di\xF1" "010101ab2", KeyType::CompanyRfc, 0, KeyFault::Length, 0, 0},
    {"IssuedEnyeWithHyphen", "-DI\xD1" "010101AB2", KeyType::CompanyRfc, 0, KeyFault::Length, 0,
     0},
    {"IssuedAmpersand", "AB&010101AB2", KeyType::CompanyRfc, 0, KeyFault::Length, 0, 0},
    // The engine's own table, enye 24, would want A here.
    {"EnyeCheckedWithComputingValues", "DI\xD1" "010101ABA", KeyType::CompanyRfc, 1,
     KeyFault::WrongCheckCharacter, 11, '2'},
    {"AmpersandCheckedWithComputingValues", "AB&010101AB0", KeyType::CompanyRfc, 1,
     KeyFault::WrongCheckCharacter, 11, '2'},
    {"PersonWrongCheck", "PELJ8507142A4", KeyType::PersonRfc, 1, KeyFault::WrongCheckCharacter,
     12, '5'},
    {"CurpWrongCheck", "PELJ850714HJCRPN08", KeyType::Curp, 1, KeyFault::WrongCheckCharacter, 17,
     '9'},
    {"DigitInCompanyNameAsIssued", "PC1950301KU1", KeyType::CompanyRfc, 1, KeyFault::NameLetter,
     2, 0},
    {"DigitInCompanyNameWithHyphen", "-PC1950301KU1", KeyType::CompanyRfc, 1,
     KeyFault::NameLetter, 3, 0},
    {"LetterInDate", "PELJ85O7142A5", KeyType::PersonRfc, 1, KeyFault::DateDigit, 6, 0},
    {"RfcMonth13", "PELJ8513142A5", KeyType::PersonRfc, 2, KeyFault::DateNotInCalendar, 4, 0},
    {"HomoclaveO", "PELJ8507142O5", KeyType::PersonRfc, 1, KeyFault::HomoclaveCharacter, 11, 0},
    {"RfcCheckB", "PELJ8507142AB", KeyType::PersonRfc, 1, KeyFault::RfcCheckForm, 12, 0},
    {"CurpEnyeInName", "PE\xD1J850714HJCRPN09", KeyType::Curp, 1, KeyFault::NameLetter, 2, 0},
    {"CurpSexX", "PELJ850714XJCRPN09", KeyType::Curp, 1, KeyFault::SexLetter, 10, 0},
    {"CurpStateZZ", "PELJ850714HZZRPN09", KeyType::Curp, 1, KeyFault::StateCode, 11, 0},
    {"CurpVowelForConsonant", "PELJ850714HJCAPN09", KeyType::Curp, 1, KeyFault::Consonant, 13,
     0},
    {"CurpCenturyDash", "PELJ850714HJCRPN-9", KeyType::Curp, 1, KeyFault::CenturyCharacter, 16,
     0},
    {"CurpCheckLetter", "PELJ850714HJCRPN0A", KeyType::Curp, 1, KeyFault::CurpCheckForm, 17, 0},
    {"CurpFeb29In1985", "PELJ850229HJCRPN09", KeyType::Curp, 1, KeyFault::DateNotInCalendar, 4,
     0},
    {"Eleven", "PCO950301KU", KeyType::Unknown, 1, KeyFault::Length, 0, 0},
    {"Empty", "", KeyType::Unknown, 1, KeyFault::Length, 0, 0},
};

class CheckKeyTest : public testing::TestWithParam<Case> {};

TEST_P(CheckKeyTest, Problems) {
  const Case& c = GetParam();
  const KeyCheck check = CheckKey(c.key);
  EXPECT_EQ(check.type, c.type);
  ASSERT_EQ(check.problemCount, c.problems);
  if (c.problems > 0) {
    EXPECT_EQ(check.problems[0].fault, c.firstFault);
    EXPECT_EQ(check.problems[0].position, c.firstPosition);
    if (c.firstFault == KeyFault::WrongCheckCharacter) {
      EXPECT_EQ(check.problems[0].expected, c.expected);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, CheckKeyTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return CaseName(info.param.name); });

void ExpectValid(std::string_view key, KeyType type) {
  const KeyCheck check = CheckKey(key);
  EXPECT_EQ(check.type, type) << key;
  EXPECT_EQ(check.problemCount, 0) << key;
}

// Every worked key passes (a CURP when its sex and state are of the lists); a legal entity's
// also as offices write it, without the hyphen.
TEST(CheckKeyTest, WorkedKeysAreValid) {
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

TEST(CheckKeyTest, EveryCharacterWrongAtOnce) {
  const KeyCheck check = CheckKey("!!!!!!!!!!!!!!!!!!");
  EXPECT_EQ(check.type, KeyType::Curp);
  EXPECT_EQ(check.problemCount, 17);  // 4 letters, 6 digits, sex, state, 3 consonants, 2 more
}

// Every character an RFC computed here can hold before its check character: the legal
// entity's hyphen, the capitals of the letters and the homoclave, the digits of the date.
const std::string& ComputedAlphabet() {
  static const std::string alphabet = [] {
    std::string text = "-";
    for (char c = 'A'; c <= 'Z'; ++c) text += c;
    for (char c = '0'; c <= '9'; ++c) text += c;
    return text;
  }();
  return alphabet;
}

struct ValueCase {
  char c;
  int computing;  // CheckCharacterTable, as keys are computed
  int issued;     // the published values
};

// Expected values: the published check-character alphabet 0-9, A-N, &, O-Z, blank, enye
// (values 0 to 38); the engine's table puts the enye at 24 and the hyphen at 37.
constexpr ValueCase kValueCases[] = {
    {'0', 0, 0},   {'9', 9, 9},   {'A', 10, 10}, {'N', 23, 23}, {'&', 0, 24},
    {'O', 25, 25}, {'Z', 36, 36}, {' ', 0, 37},  {'-', 37, 37}, {'\xD1', 24, 38},
};

TEST(IssuedCheckValuesTest, PublishedValues) {
  for (const ValueCase& c : kValueCases) {
    EXPECT_EQ(CheckCharacterValue(c.c), c.computing) << c.c;
    EXPECT_EQ(IssuedCheckCharacterValue(c.c), c.issued) << c.c;
  }
}

TEST(IssuedCheckValuesTest, SameValueForEveryCharacterOfComputedKeys) {
  for (char c : ComputedAlphabet()) {
    EXPECT_EQ(CheckCharacterValue(c), IssuedCheckCharacterValue(c)) << c;
  }
}

// The check character is a weighted sum of values: with every character of the alphabet in
// every place of a computed key, both tables must give the same check character.
TEST(IssuedCheckValuesTest, SameCheckCharacterForEveryCharacterInEveryPlace) {
  for (const std::string_view worked :
       {WorkedPersonNamed("PerezLopezJuan").rfc, WorkedCompanyNamed("ProductosDeLaCosta").rfc,
        WorkedPersonNamed("InconvenientCaceres").rfc}) {
    for (int place = 0; place < 12; ++place) {
      for (char c : ComputedAlphabet()) {
        std::string key(worked.substr(0, 12));
        key[place] = c;
        EXPECT_EQ(RfcCheckCharacter(key.data()), IssuedRfcCheckCharacter(key.data()))
            << key << " (" << c << " in place " << place + 1 << ")";
      }
    }
  }
}

std::string EveryByte() {
  std::string bytes;
  for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// Keys computed from names no office would write still hold only the alphabet above, and
// the checks accept every one of them.
TEST(IssuedCheckValuesTest, ComputedKeysPassTheChecks) {
  const std::string names[] = {"P\xE9rez", "\xD1u\xF1" "ez", "A&B", "Ma. de la Luz",
                               EveryByte(), "", "O", "de la Cruz", std::string(300, 'z')};
  for (const std::string& paternal : names) {
    for (const std::string& given : names) {
      const Person person{paternal, "L\xF3pez", given.empty() ? "Juan" : given, 2004, 2, 29,
                          "M", "NE"};
      const std::string rfc = PersonRfc(person);
      const std::string curp = PersonCurp(person);
      const std::string company = CompanyRfc(paternal + " " + given, 1999, 12, 31);
      for (const std::string& key : {rfc, curp, company}) {
        const KeyCheck check = CheckKey(key);
        EXPECT_EQ(check.problemCount, 0) << key;
        for (size_t i = 0; i + 1 < key.size(); ++i) {
          EXPECT_NE(ComputedAlphabet().find(key[i]), std::string::npos) << key;
        }
      }
      EXPECT_EQ(RfcCheckCharacter(company.data()), IssuedRfcCheckCharacter(company.data()));
      EXPECT_EQ(RfcCheckCharacter(rfc.data()), IssuedRfcCheckCharacter(rfc.data()));
    }
  }
}

}  // namespace
