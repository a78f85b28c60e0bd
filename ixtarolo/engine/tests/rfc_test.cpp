#include "ixtarolo/engine/rfc.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "test_text.h"

namespace {

constexpr int kNotGiven = -1;

struct RfcCase {
  std::string_view name;
  Person person;
  std::string_view fullName;
  int pairSum, keptSum, quotient, remainder, checkSum, checkRemainder;
  std::string_view rfc;
};

// Expected values: the worked RFC examples of a person, with the intermediate sums
// where they are given.
constexpr RfcCase kRfcCases[] = {
    {"PerezLopezJuan", {"P\xE9rez", "L\xF3pez", "Juan", 1985, 7, 14, "H", "JC"},
     "PEREZ LOPEZ JUAN", 3043, 43, 1, 9, 1128, 6, "PELJ8507142A5"},
    {"DeLaCruzMunoz",
     {"de la Cruz", "Mu\xF1oz", "Mar\xED" "a de los \xC1ngeles", 2001, 12, 3, "M", "DF"},
     "DE LA CRUZ MUOZ MARIA DE LOS ANGELES", 5192, 192, 5, 22, kNotGiven, kNotGiven,
     "CUMA0112036N6"},
    {"PaternalOnlyGomez", {"G\xF3mez", "", "Pedro", 1990, 10, 10, "H", "YN"}, "GOMEZ PEDRO",
     kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, "GOPD901010CP6"},
    {"MaternalOnlyGomez", {"", "G\xF3mez", "Pedro", 1990, 10, 10, "H", "YN"}, "GOMEZ PEDRO",
     kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, "GOPE901010CP7"},
    {"InconvenientCaceres", {"C\xE1" "ceres", "Castro", "Ana", 1988, 8, 8, "M", "NE"},
     "CACERES CASTRO ANA", kNotGiven, 233, 6, 29, kNotGiven, kNotGiven, "CACX8808087V7"},
    {"OneLetterPaternal", {"O", "Ruiz", "Ana", 1970, 1, 9, "M", "NE"}, "O RUIZ ANA", kNotGiven,
     905, 26, 21, 1377, 2, "OXRA700109SM9"},
};

class PersonRfcTest : public testing::TestWithParam<RfcCase> {};

TEST_P(PersonRfcTest, FullNameText) {
  const RfcCase& c = GetParam();
  const FullNameText full = PersonFullName(MakePersonRequest(c.person));
  EXPECT_EQ(std::string_view(full.text, full.length), c.fullName);
}

TEST_P(PersonRfcTest, IntermediateSums) {
  const RfcCase& c = GetParam();
  const PersonRequest request = MakePersonRequest(c.person);
  char stem[kFieldSize];
  BuildRfcStem(request.paternalSurname, request.maternalSurname, request.givenNames,
               request.birthYear, request.birthMonth, request.birthDay, stem);
  const FullNameText full = PersonFullName(request);
  char rfc[kFieldSize];
  RfcTrace trace;
  CompleteRfc(stem, full.text, full.length, rfc, &trace);
  const int expected[] = {c.pairSum, c.keptSum, c.quotient, c.remainder, c.checkSum,
                          c.checkRemainder};
  const int actual[] = {trace.pairSum, trace.keptSum, trace.quotient, trace.remainder,
                        trace.checkSum, trace.checkRemainder};
  const char* labels[] = {"pair sum", "kept sum", "quotient", "remainder", "check sum",
                          "check remainder"};
  for (int i = 0; i < 6; ++i) {
    if (expected[i] != kNotGiven) {
      EXPECT_EQ(actual[i], expected[i]) << labels[i];
    }
  }
  EXPECT_EQ(std::string_view(rfc), c.rfc);
}

TEST_P(PersonRfcTest, ComputePersonRfc) {
  const RfcCase& c = GetParam();
  EXPECT_EQ(PersonRfc(c.person), c.rfc);
}

INSTANTIATE_TEST_SUITE_P(People, PersonRfcTest, testing::ValuesIn(kRfcCases),
                         [](const auto& info) { return CaseName(info.param.name); });

struct CompleteCase {
  std::string_view name;
  std::string_view stem;
  std::string_view text;
  std::string_view rfc;
};

// Expected values: worked by hand from the digit-pair rule (a text "A" is the digits 0 1 1,
// pairs 01 x 1 + 11 x 1 = 12: quotient 0, remainder 12); check characters from the weights
// 13 to 2 and modulus 11, worked apart from this code.
constexpr CompleteCase kCompleteCases[] = {
    {"EmptyTextGivesHomoclave11", "XXXX000000", "", "XXXX000000114"},
    {"KeptSumBelow34", "XXXX000000", "A", "XXXX0000001D2"},
    {"SpaceWorthZero", "XXXX000000", " ", "XXXX000000114"},
};

class CompleteRfcTest : public testing::TestWithParam<CompleteCase> {};

TEST_P(CompleteRfcTest, HomoclaveAndCheck) {
  const CompleteCase& c = GetParam();
  char rfc[kFieldSize];
  CompleteRfc(std::string(c.stem).c_str(), c.text.data(), static_cast<int>(c.text.size()), rfc);
  EXPECT_EQ(std::string_view(rfc), c.rfc);
}

INSTANTIATE_TEST_SUITE_P(Homoclave, CompleteRfcTest, testing::ValuesIn(kCompleteCases),
                         [](const auto& info) { return CaseName(info.param.name); });

struct JoinCase {
  std::string_view name;
  std::string_view paternal, maternal, given;
  std::string_view expected;
};

// Expected values: the joining rule (each present surname followed by one space, then the
// given names even when empty).
constexpr JoinCase kJoinCases[] = {
    {"AllThree", "PEREZ", "LOPEZ", "JUAN", "PEREZ LOPEZ JUAN"},
    {"NoMaternal", "GOMEZ", "", "PEDRO", "GOMEZ PEDRO"},
    {"NoPaternal", "", "GOMEZ", "PEDRO", "GOMEZ PEDRO"},
    {"NoGivenNames", "A", "B", "", "A B "},
    {"Nothing", "", "", "", ""},
};

class JoinFullNameTest : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinFullNameTest, Joins) {
  const JoinCase& c = GetParam();
  const FullNameText full =
      JoinFullName(MakeFieldText(std::string(c.paternal).c_str()),
                   MakeFieldText(std::string(c.maternal).c_str()),
                   MakeFieldText(std::string(c.given).c_str()));
  EXPECT_EQ(std::string_view(full.text, full.length), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Names, JoinFullNameTest, testing::ValuesIn(kJoinCases),
                         [](const auto& info) { return CaseName(info.param.name); });

TEST(JoinFullNameTest, ThreeFullFieldsGive779Characters) {
  const std::string field(300, 'z');
  const Person person{field, field, field, 1985, 7, 14, "H", "JC"};
  const FullNameText full = PersonFullName(MakePersonRequest(person));
  EXPECT_EQ(full.length, 779);
}

struct CheckValueCase {
  char c;
  int value;
};

// Expected values: positions in the check-character table.
constexpr CheckValueCase kCheckValueCases[] = {
    {'0', 0}, {'9', 9}, {'A', 10}, {'N', 23}, {'\xD1', 24}, {'O', 25}, {'Z', 36}, {'-', 37},
    {' ', 0}, {'&', 0}, {'a', 0},
};

TEST(CheckCharacterTableTest, Values) {
  for (const CheckValueCase& c : kCheckValueCases) {
    EXPECT_EQ(CheckCharacterValue(c.c), c.value) << "character " << static_cast<int>(c.c);
  }
}

}  // namespace
