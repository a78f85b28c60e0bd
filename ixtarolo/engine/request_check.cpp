#include "ixtarolo/engine/request_check.h"

#include <cstring>

namespace {

void Add(RequestCheck& check, RequestProblem problem, RequestField field) {
  check.faults[check.count++] = RequestFault{problem, field};
}

bool IsSexLetter(const char* letter) {
  for (const SexRow& row : SexTable) {
    if (std::strcmp(letter, row.letter) == 0) return true;
  }
  return false;
}

bool IsStateCode(const char* code) {
  for (const StateRow& row : StateTable) {
    if (std::strcmp(code, row.code) == 0) return true;
  }
  return false;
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
