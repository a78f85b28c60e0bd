#include "ixtarolo/engine/curp.h"

#include <gtest/gtest.h>

#include <string_view>

#include "test_text.h"

namespace {

struct CurpCase {
  std::string_view name;
  Person person;
  std::string_view curp;
};

// Expected values: the worked CURP examples; the rows below the blank
// line are the filler decisions (X for a space or a missing letter in a key), their check
// digits worked from the weights 18 to 2 and modulus 10 apart from this code.
constexpr CurpCase kCurpCases[] = {
    {"PerezLopezJuan", {"P\xE9rez", "L\xF3pez", "Juan", 1985, 7, 14, "H", "JC"},
     "PELJ850714HJCRPN09"},
    {"DeLaCruzMunoz",
     {"de la Cruz", "Mu\xF1oz", "Mar\xED" "a de los \xC1ngeles", 2001, 12, 3, "M", "DF"},
     "CUMA011203MDFRXNA9"},
    {"EnyeAsX", {"Pe\xF1" "a", "N\xFA\xF1" "ez", "I\xF1" "aki", 2010, 4, 30, "H", "OC"},
     "PENI100430HOCXXXA7"},
    {"PaternalOnlyGomez", {"G\xF3mez", "", "Pedro", 1990, 10, 10, "H", "YN"},
     "GOXP901010HYNMXD01"},
    {"MaternalOnlyGomez", {"", "G\xF3mez", "Pedro", 1990, 10, 10, "H", "YN"},
     "XXGP901010HYNXMD00"},
    {"NgWongMariaJoseLuisa", {"Ng", "Wong", "Mar\xED" "a Jos\xE9 Luisa", 1977, 11, 21, "M", "TC"},
     "NGWL771121MTCGNS03"},
    {"OneLetterPaternal", {"O", "Ruiz", "Ana", 1970, 1, 9, "M", "NE"}, "OXRA700109MNEXZN00"},
    {"Century1999", {"C\xE1" "ceres", "Castro", "Ana", 1999, 12, 31, "M", "NE"},
     "CXCA991231MNECSN02"},
    {"Century2000", {"C\xE1" "ceres", "Castro", "Ana", 2000, 1, 1, "M", "NE"},
     "CXCA000101MNECSNA8"},

    {"GivenNamesAbbreviatedMa", {"P\xE9rez", "", "Ma. Elena", 1985, 7, 14, "M", "JC"},
     "PEXM850714MJCRXX01"},
    {"GivenNamesIoLuis", {"P\xE9rez", "L\xF3pez", "Io Luis", 1985, 7, 14, "H", "JC"},
     "PELI850714HJCRPX01"},
    {"SexAndStateOutsideTables", {"P\xE9rez", "L\xF3pez", "Juan", 1985, 7, 14, "", "j"},
     "PELJ850714XXXRPN06"},
};

class CurpTest : public testing::TestWithParam<CurpCase> {};

TEST_P(CurpTest, ComputeCurp) {
  const CurpCase& c = GetParam();
  EXPECT_EQ(PersonCurp(c.person), c.curp);
}

INSTANTIATE_TEST_SUITE_P(People, CurpTest, testing::ValuesIn(kCurpCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// Expected value: the check sum given for the first CURP example.
TEST(AppendCurpCheckDigitTest, CheckSum2281) {
  char curp[kFieldSize] = "PELJ850714HJCRPN0";
  int checkSum = 0;
  AppendCurpCheckDigit(curp, &checkSum);
  EXPECT_EQ(checkSum, 2281);
  EXPECT_STREQ(curp, "PELJ850714HJCRPN09");
}

// The consonants come from the whole prepared given names, not from the name the initial
// was taken from: JOSE LUISA gives S (from JOSE) while the stem's fourth letter is L.
TEST(BuildCurpTailTest, ConsonantFromWholeGivenNames) {
  char curp[kFieldSize];
  CurpTrace trace;
  BuildCurpTail("NGWL771121", "Ng", "Wong", "Mar\xED" "a Jos\xE9 Luisa", 1977, "M", "TC", curp,
                &trace);
  EXPECT_STREQ(curp, "NGWL771121MTCGNS0");
  EXPECT_EQ(std::string_view(trace.given.text, trace.given.length), "JOSE LUISA");
}

}  // namespace
