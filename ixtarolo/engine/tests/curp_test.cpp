#include "ixtarolo/engine/curp.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ixtarolo/engine/tests/test_text.h"

namespace {

class CurpTest : public testing::TestWithParam<WorkedPerson> {};

// Expected values: the shared worked examples, the filler decisions among them.
TEST_P(CurpTest, ComputeCurp) {
  EXPECT_EQ(PersonCurp(GetParam().person), GetParam().curp);
}

INSTANTIATE_TEST_SUITE_P(People, CurpTest, testing::ValuesIn(WorkedPeopleWithCurp()),
                         [](const auto& info) { return CaseName(info.param.name); });

constexpr const WorkedPerson& kPerezLopezJuan = WorkedPersonNamed("PerezLopezJuan");

// Expected value: the check sum given for the first CURP example.
TEST(AppendCurpCheckDigitTest, CheckSum2281) {
  std::string curp(kPerezLopezJuan.curp.substr(0, kCurpBodyLength));
  curp.resize(kFieldSize);
  int checkSum = 0;
  AppendCurpCheckDigit(curp.data(), &checkSum);
  EXPECT_EQ(checkSum, 2281);
  EXPECT_EQ(std::string_view(curp.c_str()), kPerezLopezJuan.curp);
}

// The consonants come from the whole prepared given names, not from the name the initial
// was taken from: JOSE LUISA gives S (from JOSE) while the stem's fourth letter is L.
TEST(BuildPersonCurpTest, ConsonantFromWholeGivenNames) {
  const WorkedPerson& row = WorkedPersonNamed("NgWongMariaJoseLuisa");
  char curp[kFieldSize];
  CurpTrace trace;
  BuildPersonCurp(PreparePerson(MakePersonRequest(row.person)), curp, &trace);
  EXPECT_EQ(std::string_view(curp), row.curp);
  EXPECT_EQ(curp[3], 'L');
  EXPECT_EQ(trace.consonants[2], 'S');
  EXPECT_EQ(std::string_view(trace.given.text, trace.given.length), "JOSE LUISA");
}

}  // namespace
