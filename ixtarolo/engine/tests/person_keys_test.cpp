#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ixtarolo/engine/identifiers.h"
#include "test_text.h"

namespace {

struct Case {
  std::string_view name;
  Person person;
  std::string_view rfc, curp;
};

// Expected values: the worked RFC and CURP examples (the RFC of Pena Nunez Inaki, which the
// examples do not give, worked from the homoclave rules apart from this code); the last rows
// are inputs no office would write, where both ways must still agree.
const Case kCases[] = {
    {"PerezLopezJuan", {"P\xE9rez", "L\xF3pez", "Juan", 1985, 7, 14, "H", "JC"},
     "PELJ8507142A5", "PELJ850714HJCRPN09"},
    {"DeLaCruzMunoz",
     {"de la Cruz", "Mu\xF1oz", "Mar\xED" "a de los \xC1ngeles", 2001, 12, 3, "M", "DF"},
     "CUMA0112036N6", "CUMA011203MDFRXNA9"},
    {"PaternalOnlyGomez", {"G\xF3mez", "", "Pedro", 1990, 10, 10, "H", "YN"}, "GOPD901010CP6",
     "GOXP901010HYNMXD01"},
    {"MaternalOnlyGomez", {"", "G\xF3mez", "Pedro", 1990, 10, 10, "H", "YN"}, "GOPE901010CP7",
     "XXGP901010HYNXMD00"},
    {"OneLetterPaternal", {"O", "Ruiz", "Ana", 1970, 1, 9, "M", "NE"}, "OXRA700109SM9",
     "OXRA700109MNEXZN00"},
    {"EnyeEverywhere", {"Pe\xF1" "a", "N\xFA\xF1" "ez", "I\xF1" "aki", 2010, 4, 30, "H", "OC"},
     "PENI100430UZ3", "PENI100430HOCXXXA7"},
    {"OnlySpaces", {"   ", "  ", " ", 1985, 7, 14, "H", "JC"}, "", ""},
    {"EnyeParticles", {"de \xD1" "a", "y \xF1", "Mar\xED" "a \xD1" "o", 2000, 2, 29, "M", "NE"},
     "", ""},
    {"LongFields", {std::string_view("zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"), "x", "de la", 1,
                    1, 1, "", ""},
     "", ""},
};

class PersonKeysTest : public testing::TestWithParam<Case> {};

TEST_P(PersonKeysTest, SameAsTheSeparateEntryPoints) {
  const Case& c = GetParam();
  const PersonRequest request = MakePersonRequest(c.person);
  char rfc[kFieldSize];
  char curp[kFieldSize];
  ComputePersonKeys(request, rfc, curp);
  EXPECT_EQ(std::string(rfc), PersonRfc(c.person));
  EXPECT_EQ(std::string(curp), PersonCurp(c.person));
  if (!c.rfc.empty()) {
    EXPECT_EQ(std::string_view(rfc), c.rfc);
    EXPECT_EQ(std::string_view(curp), c.curp);
  }
}

INSTANTIATE_TEST_SUITE_P(People, PersonKeysTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
