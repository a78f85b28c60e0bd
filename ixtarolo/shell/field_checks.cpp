#include "ixtarolo/shell/field_checks.h"

#include <cstring>

#include "ixtarolo/engine/request_check.h"
#include "ixtarolo/shell/dialog_layouts.h"

namespace {

struct DateFieldIds {
  int day;
  int month;
  int year;
};

constexpr DateFieldIds kBirthFields{kBirthDayId, kBirthMonthId, kBirthYearId};
constexpr DateFieldIds kIncorporationFields{kIncorporationDayId, kIncorporationMonthId,
                                            kIncorporationYearId};

constexpr CheckOutcome kValid{CheckStatus::Valid, 0, nullptr};

CheckOutcome Refuse(int focusId, const char* message) {
  return CheckOutcome{CheckStatus::Refused, focusId, message};
}

constexpr uint32_t kLargestDatePart = 0xFFFF;  // a SYSTEMTIME keeps each part in 16 bits

bool FitsDateRecord(const DateParts& date) {
  return date.day <= kLargestDatePart && date.month <= kLargestDatePart &&
         date.year <= kLargestDatePart;
}

bool HasFault(const RequestCheck& check, RequestProblem problem) {
  for (int i = 0; i < check.count; ++i) {
    if (check.faults[i].problem == problem) return true;
  }
  return false;
}

// Each part is tested as read, before the engine's calendar rule. A part too large for the
// 16-bit date record would be taken as another date (67537 as 2001), so it is refused like
// a date that does not exist; such a date goes to the day field, whichever part is wrong.
// On success the date is in the record.
CheckOutcome CheckDate(const DateParts& date, const DateFieldIds& ids,
                       PlatformDateCheck platformAccepts, uint16_t* year, uint16_t* month,
                       uint16_t* day) {
  if (date.day == 0) return Refuse(ids.day, kMissingDateMessage);
  if (date.month == 0) return Refuse(ids.month, kMissingDateMessage);
  if (date.year == 0) return Refuse(ids.year, kMissingDateMessage);
  if (!FitsDateRecord(date)) return Refuse(ids.day, kWrongDateMessage);
  *day = static_cast<uint16_t>(date.day);
  *month = static_cast<uint16_t>(date.month);
  *year = static_cast<uint16_t>(date.year);
  if (!platformAccepts(*year, *month, *day)) return Refuse(ids.day, kWrongDateMessage);
  return kValid;
}

}  // namespace

uint32_t ReadDatePart(const char* text) {
  while (*text == ' ') ++text;
  if (*text < '0' || *text > '9') return 0;
  uint64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + static_cast<uint64_t>(*text - '0');
    if (value > UINT32_MAX) return 0;
  }
  return static_cast<uint32_t>(value);
}

CheckOutcome CheckPersonFields(PersonRequest& request, const DateParts& birth, int stateRow,
                               int sexRow, PlatformDateCheck platformAccepts) {
  // The engine's rules decide; the dialog words them, in its order: the names, then the
  // date parts as the fields read them, then the calendar. The lists always hold a selection
  // and so always give a code; a row outside the table gives none, and no message.
  RequestCheck check = CheckPersonRequest(request);
  if (HasFault(check, RequestProblem::NoSurname)) {
    return Refuse(kPaternalSurnameId, kNoSurnameMessage);
  }
  if (HasFault(check, RequestProblem::NoGivenNames)) {
    return Refuse(kGivenNamesId, kNoGivenNamesMessage);
  }
  CheckOutcome date = CheckDate(birth, kBirthFields, platformAccepts, &request.birthYear,
                                &request.birthMonth, &request.birthDay);
  if (date.status != CheckStatus::Valid) return date;
  check = CheckPersonRequest(request);
  if (HasFault(check, RequestProblem::DateNotInCalendar)) {
    return Refuse(kBirthDayId, kWrongDateMessage);
  }
  const char* code = stateRow >= 0 && stateRow < kStateCount ? StateTable[stateRow].code : "";
  std::strcpy(request.stateCode, code);
  std::strcpy(request.sexLetter, sexRow == 0 ? SexTable[0].letter : SexTable[1].letter);
  return kValid;
}

CheckOutcome CheckCompanyFields(CompanyRequest& request, const DateParts& incorporation,
                                PlatformDateCheck platformAccepts) {
  RequestCheck check = CheckCompanyRequest(request);
  if (HasFault(check, RequestProblem::NoCompanyName)) {
    return CheckOutcome{CheckStatus::NoCompany, 0, nullptr};
  }
  CheckOutcome date = CheckDate(incorporation, kIncorporationFields, platformAccepts,
                                &request.incorporationYear, &request.incorporationMonth,
                                &request.incorporationDay);
  if (date.status != CheckStatus::Valid) return date;
  check = CheckCompanyRequest(request);
  if (HasFault(check, RequestProblem::DateNotInCalendar)) {
    return Refuse(kIncorporationDayId, kWrongDateMessage);
  }
  return kValid;
}
