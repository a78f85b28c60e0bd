/*
 * Gives typed fields to FillPersonRequest and FillCompanyRequest and checks which fields are
 * reported and what the request then holds. Fields joins the reported problems into one string, so
 * a table row fixes both which fields are refused and in what order. For an accepted person the
 * keys are worked out twice, from the PreparedPerson and from the PersonRequest, and must agree.
 * Two single tests look at the stored values themselves, such as converted letters and the cut of
 * a long name.
 */
#include "ixtarolo/cli/requests.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ixtarolo/engine/person_keys.h"
#include "ixtarolo/engine/tests/test_text.h"

namespace {

struct Case {
  std::string_view name;
  PersonInput input;
  // Empty means the input must be accepted, so this one value gives both the expected return value
  // and the expected list. When both surnames are missing, the problem is reported once, under the
  // paternal surname.
  std::string_view problemFields;  // the fields with problems, as "date,sex"
};

// Expected values: the calculator's checks (one surname is enough, given names needed, a
// Windows calendar date) and the two lists of state codes and sexes.
constexpr Case kCases[] = {
    {"Complete", {"P\xC3\xA9rez", "L\xC3\xB3pez", "Juan", "1985-07-14", "H", "JC"}, ""},
    {"OnlyMaternal", {"", "G\xC3\xB3mez", "Pedro", "1990-10-10", "H", "YN"}, ""},
    {"SmallLetterCodes", {"P", "", "Juan", "1985-07-14", "m", "ne"}, ""},
    {"SpacesCountAsSurname", {" ", "", "Juan", "1985-07-14", "H", "JC"}, ""},
    {"NoSurname", {"", "", "Juan", "1985-07-14", "H", "JC"}, "paternal"},
    {"NoGivenNames", {"P", "M", "", "1985-07-14", "H", "JC"}, "given"},
    {"Feb29NonLeapYear", {"P", "M", "G", "2001-02-29", "H", "JC"}, "date"},
    {"SexOutsideTable", {"P", "M", "G", "1985-07-14", "X", "JC"}, "sex"},
    {"SexWord", {"P", "M", "G", "1985-07-14", "Hombre", "JC"}, "sex"},
    {"StateOutsideTable", {"P", "M", "G", "1985-07-14", "H", "XX"}, "state"},
    {"StateName", {"P", "M", "G", "1985-07-14", "H", "Jalisco"}, "state"},
    {"CharacterOutsideCp1252", {"Li \xE6\x9D\x8E", "M", "G", "1985-07-14", "H", "JC"},
     "paternal"},
    {"EverythingWrong", {"", "", "", "x", "", ""}, "paternal,given,date,sex,state"},
};

// Keeps the order of the reports and does not sort or drop repeats, so checking the fields in
// another order, or reporting one twice, fails the EverythingWrong row.
std::string Fields(const std::vector<FieldProblem>& problems) {
  std::string fields;
  for (const FieldProblem& problem : problems) {
    if (!fields.empty()) fields += ',';
    // The enum value is the index, so kInputFieldNames must list its names in the order of the
    // enum.
    fields += kInputFieldNames[static_cast<int>(problem.field)];
  }
  return fields;
}

class FillPersonRequestTest : public testing::TestWithParam<Case> {};

TEST_P(FillPersonRequestTest, Checks) {
  const Case& c = GetParam();
  PersonRequest request;
  PreparedPerson person;
  std::vector<FieldProblem> problems;
  const bool ok = FillPersonRequest(c.input, TextEncoding::Utf8, request, person, problems);
  EXPECT_EQ(ok, c.problemFields.empty());
  EXPECT_EQ(Fields(problems), c.problemFields);
  // A refused input has no keys to compare.
  if (!ok) return;
  // The person prepared while reading gives the keys the request itself gives.
  char rfc[kFieldSize], curp[kFieldSize], requestRfc[kFieldSize], requestCurp[kFieldSize];
  // Neither result is compared with a written key, so this shows that the two ways agree, not that
  // the keys are right.
  BuildPersonKeys(person, rfc, curp);
  ComputePersonKeys(request, requestRfc, requestCurp);
  EXPECT_STREQ(rfc, requestRfc);
  EXPECT_STREQ(curp, requestCurp);
}

INSTANTIATE_TEST_SUITE_P(People, FillPersonRequestTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return CaseName(info.param.name); });

TEST(FillPersonRequestTest, FillsWindows1252FieldsAndCapitalCodes) {
  PersonRequest request;
  PreparedPerson person;
  std::vector<FieldProblem> problems;
  ASSERT_TRUE(FillPersonRequest({"P\xC3\xA9rez", "", "Juan", "1985-07-14", "h", "jc"},
                                TextEncoding::Utf8, request, person, problems));
  // The accented letter arrives as the two bytes C3 A9 and is stored as the single byte E9, so six
  // bytes become five.
  EXPECT_STREQ(request.paternalSurname, "P\xE9rez");
  EXPECT_STREQ(request.maternalSurname, "");
  EXPECT_EQ(request.birthYear, 1985);
  EXPECT_EQ(request.birthMonth, 7);
  EXPECT_EQ(request.birthDay, 14);
  EXPECT_STREQ(request.sexLetter, "H");
  EXPECT_STREQ(request.stateCode, "JC");
}

TEST(FillPersonRequestTest, LongNameCutTo259Bytes) {
  const std::string name(400, 'a');
  PersonRequest request;
  PreparedPerson person;
  std::vector<FieldProblem> problems;
  // A name that is too long is cut and still accepted, not reported as a problem.
  ASSERT_TRUE(FillPersonRequest({name, "", "Juan", "1985-07-14", "H", "JC"}, TextEncoding::Utf8,
                                request, person, problems));
  EXPECT_EQ(std::strlen(request.paternalSurname), 259u);
  // The prepared name must come from the cut text as well, or the two ways to the keys could see
  // different surnames. Preparation also turns the small letters into capitals.
  EXPECT_EQ(View(person.paternal.normalised), std::string(259, 'A'));
}

struct CompanyCase {
  std::string_view name;
  CompanyInput input;
  // Empty when the company must be accepted. Two spaces pass as a name, just as one space passes
  // as a surname in the people's table.
  std::string_view problemFields;
};

// Expected values: a legal entity needs its name and a Windows calendar date.
constexpr CompanyCase kCompanyCases[] = {
    {"Complete", {"Acme", "1999-12-31"}, ""},
    {"OnlySpacesIsAName", {"  ", "1999-12-31"}, ""},
    {"NoName", {"", "1999-12-31"}, "company"},
    {"BadDate", {"Acme", "1999-02-30"}, "date"},
};

class FillCompanyRequestTest : public testing::TestWithParam<CompanyCase> {};

TEST_P(FillCompanyRequestTest, Checks) {
  const CompanyCase& c = GetParam();
  CompanyRequest request;
  std::vector<FieldProblem> problems;
  // The return value must agree with the problem list: true exactly when the row expects none.
  EXPECT_EQ(FillCompanyRequest(c.input, TextEncoding::Utf8, request, problems),
            c.problemFields.empty());
  EXPECT_EQ(Fields(problems), c.problemFields);
}

INSTANTIATE_TEST_SUITE_P(Companies, FillCompanyRequestTest, testing::ValuesIn(kCompanyCases),
                         [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
