// The request rules the calculator and the command line share: which fields are wrong, in
// field order. Expected values: the calculator's rules (one surname is enough, only an empty
// text is missing, the Windows calendar from 1601 to 30827, the two lists).
#include "ixtarolo/engine/request_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "ixtarolo/engine/tests/test_text.h"

namespace {

// The faults hold the complete expected answer in reporting order, so an empty list means the
// request must pass. The texts are NUL-terminated pointers because the test copies them with
// strcpy into the request's character fields.
struct PersonCase {
  std::string_view name;
  const char* paternal;
  const char* maternal;
  const char* given;
  uint16_t year, month, day;
  const char* sex;
  const char* state;
  std::vector<RequestFault> faults;
};

using P = RequestProblem;
using F = RequestField;

// Apart from the last row, a row breaks at most one rule, so a failure points straight at that
// rule. The last row breaks five at once and pins the order. The calendar rows sit on both sides
// of a limit: 1 January 1601 passes and 31 December 1600 fails, 29 February passes in 2000 and
// fails in 2001.
const PersonCase kPersonCases[] = {
    {"Complete", "Perez", "Lopez", "Juan", 1985, 7, 14, "H", "JC", {}},
    {"MaternalAlone", "", "Lopez", "Juan", 1985, 7, 14, "M", "NE", {}},
    {"SpacesAreAName", " ", "", " ", 1601, 1, 1, "H", "ZS", {}},
    {"NoSurname", "", "", "Juan", 1985, 7, 14, "H", "JC", {{P::NoSurname, F::Surnames}}},
    {"NoGivenNames", "Perez", "", "", 1985, 7, 14, "H", "JC", {{P::NoGivenNames, F::GivenNames}}},
    {"Feb29NonLeapYear", "Perez", "", "Juan", 2001, 2, 29, "H", "JC",
     {{P::DateNotInCalendar, F::Date}}},
    {"Feb29LeapYear", "Perez", "", "Juan", 2000, 2, 29, "H", "JC", {}},
    {"YearBefore1601", "Perez", "", "Juan", 1600, 12, 31, "H", "JC",
     {{P::DateNotInCalendar, F::Date}}},
    {"YearAfter30827", "Perez", "", "Juan", 30828, 1, 1, "H", "JC",
     {{P::DateNotInCalendar, F::Date}}},
    {"NoDate", "Perez", "", "Juan", 0, 0, 0, "H", "JC", {{P::DateNotInCalendar, F::Date}}},
    {"SmallSexLetter", "Perez", "", "Juan", 1985, 7, 14, "h", "JC", {{P::UnknownSex, F::Sex}}},
    {"SexWord", "Perez", "", "Juan", 1985, 7, 14, "HOMBRE", "JC", {{P::UnknownSex, F::Sex}}},
    {"NoState", "Perez", "", "Juan", 1985, 7, 14, "H", "", {{P::UnknownState, F::State}}},
    {"StateNotInList", "Perez", "", "Juan", 1985, 7, 14, "M", "XX", {{P::UnknownState, F::State}}},
    {"EverythingWrongInFieldOrder", "", "", "", 1985, 2, 30, "X", "ZZ",
     {{P::NoSurname, F::Surnames},
      {P::NoGivenNames, F::GivenNames},
      {P::DateNotInCalendar, F::Date},
      {P::UnknownSex, F::Sex},
      {P::UnknownState, F::State}}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PersonCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const PersonCase& c, std::ostream* out) { *out << c.name; }

class CheckPersonRequestTest : public testing::TestWithParam<PersonCase> {};

TEST_P(CheckPersonRequestTest, FaultsInFieldOrder) {
  const PersonCase& c = GetParam();
  // The braces zero the whole request first. strcpy checks no lengths, so a new row's texts must
  // fit their fields with the NUL; "HOMBRE" already needs seven bytes in the sex field.
  PersonRequest request{};
  std::strcpy(request.paternalSurname, c.paternal);
  std::strcpy(request.maternalSurname, c.maternal);
  std::strcpy(request.givenNames, c.given);
  request.birthYear = c.year;
  request.birthMonth = c.month;
  request.birthDay = c.day;
  std::strcpy(request.sexLetter, c.sex);
  std::strcpy(request.stateCode, c.state);
  const RequestCheck check = CheckPersonRequest(request);
  // This has to be an ASSERT: the loop below indexes the expected faults by check.count, and a
  // larger count would read past the end of that vector.
  ASSERT_EQ(check.count, static_cast<int>(c.faults.size()));
  for (int i = 0; i < check.count; ++i) {
    EXPECT_EQ(check.faults[i].problem, c.faults[i].problem) << i;
    EXPECT_EQ(check.faults[i].field, c.faults[i].field) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Persons, CheckPersonRequestTest, testing::ValuesIn(kPersonCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// The request is filled once with valid names and a valid date, and the maternal surname stays
// empty from the zeroing. The loops overwrite only sex and state, so a fault can come only from
// the pair being tried. They walk the tables themselves, so a row added to either list is covered
// without a change here.
TEST(CheckPersonRequest, EveryRowOfBothListsIsValid) {
  PersonRequest request{};
  std::strcpy(request.paternalSurname, "Perez");
  std::strcpy(request.givenNames, "Juan");
  request.birthYear = 1985;
  request.birthMonth = 7;
  request.birthDay = 14;
  for (const SexRow& sex : SexTable) {
    for (const StateRow& state : StateTable) {
      std::strcpy(request.sexLetter, sex.letter);
      std::strcpy(request.stateCode, state.code);
      // The message joins both codes, for example HJC, because the loop gives no other sign of
      // which pair failed.
      EXPECT_EQ(CheckPersonRequest(request).count, 0) << sex.letter << state.code;
    }
  }
}

struct CompanyCase {
  std::string_view name;
  const char* companyName;
  uint16_t year, month, day;
  std::vector<RequestFault> faults;
};

void PrintTo(const CompanyCase& c, std::ostream* out) { *out << c.name; }

// Month 13 and 31 April are different ways to miss the calendar: no such month, and a day too many
// for a real month. The last row fixes the order, name before date.
const CompanyCase kCompanyCases[] = {
    {"Complete", "Acme", 1999, 12, 31, {}},
    {"SpacesAreAName", "   ", 1999, 12, 31, {}},
    {"NoName", "", 1999, 12, 31, {{P::NoCompanyName, F::CompanyName}}},
    {"April31", "Acme", 2003, 4, 31, {{P::DateNotInCalendar, F::Date}}},
    {"BothWrong", "", 1999, 13, 1,
     {{P::NoCompanyName, F::CompanyName}, {P::DateNotInCalendar, F::Date}}},
};

class CheckCompanyRequestTest : public testing::TestWithParam<CompanyCase> {};

TEST_P(CheckCompanyRequestTest, FaultsInFieldOrder) {
  const CompanyCase& c = GetParam();
  CompanyRequest request{};
  std::strcpy(request.companyName, c.companyName);
  request.incorporationYear = c.year;
  request.incorporationMonth = c.month;
  request.incorporationDay = c.day;
  const RequestCheck check = CheckCompanyRequest(request);
  // As in the person test, stopping on a wrong count keeps the loop inside the expected vector.
  ASSERT_EQ(check.count, static_cast<int>(c.faults.size()));
  for (int i = 0; i < check.count; ++i) {
    EXPECT_EQ(check.faults[i].problem, c.faults[i].problem) << i;
    EXPECT_EQ(check.faults[i].field, c.faults[i].field) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Companies, CheckCompanyRequestTest, testing::ValuesIn(kCompanyCases),
                         [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
