/*
 * Checks the RFC of a person from the finished key down to the parts it is made of. Worked people
 * go through MakePersonRequest, PreparePerson and BuildPersonRfc, whose trace exposes the joined
 * full name and the intermediate sums behind the last three characters. The later tests call the
 * single steps directly with small inputs: completing a stem, summing digit pairs, joining names
 * and looking up check values. When a whole key is wrong, the first of these steps to fail shows
 * where it went wrong.
 */
#include "ixtarolo/engine/rfc.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ixtarolo/engine/tests/test_text.h"

namespace {

// Marks an expected number that is not known, so its comparison is skipped. The real values in
// these tables are zero or more, so -1 cannot be mistaken for one.
constexpr int kNotGiven = -1;

class PersonRfcTest : public testing::TestWithParam<WorkedPerson> {};

// Expected values: the shared worked examples.
TEST_P(PersonRfcTest, ComputePersonRfc) {
  // The comparison is unconditional, so a row without an expected RFC must not reach this test.
  EXPECT_EQ(PersonRfc(GetParam().person), GetParam().rfc);
}

INSTANTIATE_TEST_SUITE_P(People, PersonRfcTest, testing::ValuesIn(WorkedPeopleWithRfc()),
                         [](const auto& info) { return CaseName(info.param.name); });

// The numbers follow from one another. For PEREZ LOPEZ JUAN the pair sum 3043 keeps its last three
// digits, 43; 43 divided by 34 gives quotient 1 and remainder 9; the check sum 1128 leaves 6
// modulo 11. In the full-name text particles stay but the enye is dropped, as in DE LA CRUZ MUOZ.
// The row is a pointer into the shared examples, so person and RFC are not repeated here.
struct SumsCase {
  const WorkedPerson* row;
  std::string_view fullName;
  int pairSum, keptSum, quotient, remainder, checkSum, checkRemainder;
};

// Expected values: the worked RFC examples of a person, with the intermediate sums where they
// are given.
constexpr SumsCase kSumsCases[] = {
    {&WorkedPersonNamed("PerezLopezJuan"), "PEREZ LOPEZ JUAN", 3043, 43, 1, 9, 1128, 6},
    {&WorkedPersonNamed("DeLaCruzMunoz"), "DE LA CRUZ MUOZ MARIA DE LOS ANGELES", 5192, 192, 5,
     22, kNotGiven, kNotGiven},
    {&WorkedPersonNamed("PaternalOnlyGomez"), "GOMEZ PEDRO", kNotGiven, kNotGiven, kNotGiven,
     kNotGiven, kNotGiven, kNotGiven},
    {&WorkedPersonNamed("MaternalOnlyGomez"), "GOMEZ PEDRO", kNotGiven, kNotGiven, kNotGiven,
     kNotGiven, kNotGiven, kNotGiven},
    {&WorkedPersonNamed("InconvenientCaceres"), "CACERES CASTRO ANA", kNotGiven, 233, 6, 29,
     kNotGiven, kNotGiven},
    {&WorkedPersonNamed("OneLetterPaternal"), "O RUIZ ANA", kNotGiven, 905, 26, 21, 1377, 2},
};

// Fills the caller's rfc buffer, which needs kFieldSize characters, and returns the trace of the
// same run, so a test can check the key and its sums together.
PersonRfcTrace TraceOf(const Person& person, char* rfc) {
  PersonRfcTrace trace;
  BuildPersonRfc(PreparePerson(MakePersonRequest(person)), rfc, &trace);
  return trace;
}

class PersonRfcSumsTest : public testing::TestWithParam<SumsCase> {};

TEST_P(PersonRfcSumsTest, FullNameText) {
  const SumsCase& c = GetParam();
  char rfc[kFieldSize];
  const PersonRfcTrace trace = TraceOf(c.row->person, rfc);
  EXPECT_EQ(std::string_view(trace.fullName.text, trace.fullName.length), c.fullName);
}

TEST_P(PersonRfcSumsTest, IntermediateSums) {
  const SumsCase& c = GetParam();
  char rfc[kFieldSize];
  const RfcTrace trace = TraceOf(c.row->person, rfc).homoclave;
  // Expected values, actual values and labels are matched by position, so the three arrays and the
  // loop bound of 6 must change together.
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
  EXPECT_EQ(std::string_view(rfc), c.row->rfc);
}

INSTANTIATE_TEST_SUITE_P(People, PersonRfcSumsTest, testing::ValuesIn(kSumsCases),
                         [](const auto& info) { return CaseName(info.param.row->name); });

// The last three characters of rfc are the two homoclave characters and the check character. For
// the empty text quotient and remainder are 0, giving 11. With X worth 34, the stem adds 34 x
// (13+12+11+10) = 1564 and the homoclave 1x3 + 1x2 = 5; 1569 modulo 11 is 7, and 11 - 7 gives the
// check character 4.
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
  // The stem is copied into a std::string to give it a NUL; that temporary lives until the call
  // returns. The text travels with its length instead.
  CompleteRfc(std::string(c.stem).c_str(), c.text.data(), static_cast<int>(c.text.size()), rfc);
  EXPECT_EQ(std::string_view(rfc), c.rfc);
}

INSTANTIATE_TEST_SUITE_P(Homoclave, CompleteRfcTest, testing::ValuesIn(kCompleteCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// A space counts as 00, so "A " and " A" both sum to 12: the digits 01100 give 01x1 + 11x1, and
// 00011 give the same two products after two zero ones.
struct PairSumCase {
  std::string_view name;
  std::string_view text;
  int pairSum;
};

// Expected values: the worked example's sum, and by hand from the digit-pair rule; the other
// rows hold letters with every units digit side by side, and bytes worth 00.
constexpr PairSumCase kPairSumCases[] = {
    {"WorkedExample", "PEREZ LOPEZ JUAN", 3043},
    {"OneLetter", "A", 12},
    {"Empty", "", 0},
    {"SpaceAfterLetter", "A ", 12},
    {"LetterAfterSpace", " A", 12},
    {"AllLetters", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", kNotGiven},
    {"MixedPairs",
     "AABACADAEAFAGAHAIAJAKALAMANAOAPAQARASATAUAVAWAXAYAZIAIZRARZZAZZ", kNotGiven},
    {"OtherBytesWorthZero", "A\xD1" "B&-9z\xFF" "C", kNotGiven},
};

class PairSumTest : public testing::TestWithParam<PairSumCase> {};

// The sum by the lookup per character is the sum of the digit string written out.
TEST_P(PairSumTest, SameAsDigitString) {
  const PairSumCase& c = GetParam();
  // Rows without a known sum still require both calculations to agree. Where the sum is known,
  // checking the plain one is enough, since this line ties the other to it.
  EXPECT_EQ(HomoclavePairSum(c.text), HomoclavePairSumPlainly(c.text));
  if (c.pairSum != kNotGiven) {
    EXPECT_EQ(HomoclavePairSumPlainly(c.text), c.pairSum);
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, PairSumTest, testing::ValuesIn(kPairSumCases),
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
  // The std::string temporaries supply the NUL for MakeFieldText and last until the whole join is
  // done.
  const FullNameText full =
      JoinFullName(MakeFieldText(std::string(c.paternal).c_str()),
                   MakeFieldText(std::string(c.maternal).c_str()),
                   MakeFieldText(std::string(c.given).c_str()));
  // Comparing by length makes a trailing space count, as in "A B " when the given names are empty.
  EXPECT_EQ(std::string_view(full.text, full.length), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Names, JoinFullNameTest, testing::ValuesIn(kJoinCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// Each 300-character field is cut to 259, and two joining spaces are added: 3 x 259 + 2 = 779.
TEST(JoinFullNameTest, ThreeFullFieldsGive779Characters) {
  const std::string field(300, 'z');
  const Person person{field, field, field, 1985, 7, 14, "H", "JC"};
  char rfc[kFieldSize];
  EXPECT_EQ(TraceOf(person, rfc).fullName.length, 779);
}

// The enye holds place 24 between N at 23 and O at 25, so the letters from O on would be one too
// low without it. Characters outside the table are worth 0, the same as the digit 0.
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
    // The cast prints the character's code, since the enye byte may not be printable; where char
    // is signed it shows as -47.
    EXPECT_EQ(CheckCharacterValue(c.c), c.value) << "character " << static_cast<int>(c.c);
  }
}

}  // namespace
