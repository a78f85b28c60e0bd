#include "ixtarolo/engine/person_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ixtarolo/engine/identifiers.h"
#include "ixtarolo/engine/tests/test_text.h"

namespace {

// Both keys at once, with and without a trace, are the keys of the two separate entry points.
void ExpectSameKeys(const Person& person) {
  const PersonRequest request = MakePersonRequest(person);
  char rfc[kFieldSize];
  char curp[kFieldSize];
  ComputePersonKeys(request, rfc, curp);
  EXPECT_EQ(std::string(rfc), PersonRfc(person));
  EXPECT_EQ(std::string(curp), PersonCurp(person));
  char tracedRfc[kFieldSize];
  char tracedCurp[kFieldSize];
  PersonTrace trace;
  ComputePersonKeys(request, tracedRfc, tracedCurp, &trace);
  EXPECT_STREQ(tracedRfc, rfc);
  EXPECT_STREQ(tracedCurp, curp);
}

class WorkedPersonKeysTest : public testing::TestWithParam<WorkedPerson> {};

// Expected values: the shared worked examples.
TEST_P(WorkedPersonKeysTest, SameAsTheSeparateEntryPoints) {
  const WorkedPerson& row = GetParam();
  ExpectSameKeys(row.person);
  char rfc[kFieldSize];
  char curp[kFieldSize];
  ComputePersonKeys(MakePersonRequest(row.person), rfc, curp);
  if (!row.rfc.empty()) {
    EXPECT_EQ(std::string_view(rfc), row.rfc);
  }
  if (!row.curp.empty()) {
    EXPECT_EQ(std::string_view(curp), row.curp);
  }
}

INSTANTIATE_TEST_SUITE_P(People, WorkedPersonKeysTest, testing::ValuesIn(kWorkedPeople),
                         [](const auto& info) { return CaseName(info.param.name); });

struct OddCase {
  std::string_view name;
  Person person;
};

// Inputs no office would write, where both ways must still agree.
const OddCase kOddCases[] = {
    {"OnlySpaces", {"   ", "  ", " ", 1985, 7, 14, "H", "JC"}},
    {"EnyeParticles", {"de \xD1" "a", "y \xF1", "Mar\xED" "a \xD1" "o", 2000, 2, 29, "M", "NE"}},
    {"LongFields",
     {std::string_view("zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"), "x", "de la", 1, 1, 1, "", ""}},
    {"EnyeBeforeParticle", {"\xD1 de la Cruz", "", "\xF1 Jos\xE9 Luis", 1985, 7, 14, "H", "JC"}},
};

class OddPersonKeysTest : public testing::TestWithParam<OddCase> {};

TEST_P(OddPersonKeysTest, SameAsTheSeparateEntryPoints) {
  ExpectSameKeys(GetParam().person);
}

INSTANTIATE_TEST_SUITE_P(People, OddPersonKeysTest, testing::ValuesIn(kOddCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// The enye can change what the particle rule sees: "Ñ de la Cruz" loses enye and particle
// for the stems (CRUZ) and keeps both for the CURP's consonant (X DE LA CRUZ).
TEST(PreparePersonTest, EnyeAsXPreparedFromWhatWasTyped) {
  const PreparedPerson person =
      PreparePerson(MakePersonRequest({"\xD1 de la Cruz", "", "Ana", 1985, 7, 14, "M", "JC"}));
  EXPECT_EQ(View(person.paternal.normalised), "DE LA CRUZ");
  EXPECT_EQ(PreparedText(person.paternal), "CRUZ");
  EXPECT_TRUE(person.paternal.heldEnye);
  EXPECT_EQ(CurpConsonantText(person.paternal), "X DE LA CRUZ");
  EXPECT_FALSE(person.given.heldEnye);
  EXPECT_EQ(CurpConsonantText(person.given), "ANA");
}

}  // namespace
