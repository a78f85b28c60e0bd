/*
 * Tests the fields of a request independently and gathers the faults in field order, so one bad
 * field does not hide the next. Each check starts from a zeroed record that Add fills; a count
 * still 0 at the end means no fault was found.
 */
#include "ixtarolo/engine/request_check.h"

namespace {

// Does not test for room: a person's request adds at most five faults, which just fills the array,
// so a sixth test needs a larger one.
void Add(RequestCheck& check, RequestProblem problem, RequestField field) {
  check.faults[check.count++] = RequestFault{problem, field};
}

bool IsSexLetter(const char* letter) {
  for (const SexRow& row : SexTable) {
    if (letter[0] == row.letter[0] && letter[1] == '\0') return true;
  }
  return false;
}

// Which two capitals are a state code, from StateTable: a row is looked up, not searched for.
struct StateCodeSet {
  bool known[26][26];
};

constexpr StateCodeSet BuildStateCodeSet() {
  StateCodeSet set{};
  // Both characters of a row must be capitals: any other index falls outside the array, which a
  // constant expression refuses to compile.
  for (const StateRow& row : StateTable) set.known[row.code[0] - 'A'][row.code[1] - 'A'] = true;
  return set;
}

constexpr StateCodeSet kStateCodes = BuildStateCodeSet();

// Each byte is read only once the one before it proved a capital, so a short code stops at its NUL
// (0 - 65 is negative). Small letters fail too: 'a' gives 32.
bool IsStateCode(const char* code) {
  const int first = code[0] - 'A';
  if (first < 0 || first >= 26) return false;
  const int second = code[1] - 'A';
  if (second < 0 || second >= 26 || code[2] != '\0') return false;
  return kStateCodes.known[first][second];
}

}  // namespace

RequestCheck CheckPersonRequest(const PersonRequest& request) {
  RequestCheck check{};
  if (request.paternalSurname[0] == '\0' && request.maternalSurname[0] == '\0') {
    Add(check, RequestProblem::NoSurname, RequestField::Surnames);
  }
  if (request.givenNames[0] == '\0') {
    Add(check, RequestProblem::NoGivenNames, RequestField::GivenNames);
  }
  if (!IsCalendarDate(request.birthYear, request.birthMonth, request.birthDay)) {
    Add(check, RequestProblem::DateNotInCalendar, RequestField::Date);
  }
  if (!IsSexLetter(request.sexLetter)) Add(check, RequestProblem::UnknownSex, RequestField::Sex);
  if (!IsStateCode(request.stateCode)) {
    Add(check, RequestProblem::UnknownState, RequestField::State);
  }
  return check;
}

RequestCheck CheckCompanyRequest(const CompanyRequest& request) {
  RequestCheck check{};
  if (request.companyName[0] == '\0') {
    Add(check, RequestProblem::NoCompanyName, RequestField::CompanyName);
  }
  if (!IsCalendarDate(request.incorporationYear, request.incorporationMonth,
                      request.incorporationDay)) {
    Add(check, RequestProblem::DateNotInCalendar, RequestField::Date);
  }
  return check;
}
