/*
 * Carries the main dialog's fields through the checks and the key calculation into its key fields.
 * Requests and results sit in buffers the whole file shares: a check fills a request and the
 * compute step reads that same request, so keys are written only after a check that came back
 * Valid. The full calculation tries the company first and turns to the person only when there is
 * no company; the silent one handles the person alone.
 */
#include <cstring>

#include "ixtarolo/shell/calculation_win.h"
#include "ixtarolo/shell/calculator_state_win.h"
#include "ixtarolo/shell/dialog_layouts.h"
#include "ixtarolo/shell/field_checks.h"

namespace {

// Work buffers: they live for the whole process and are cleared before every check.
PersonRequest personRequest;
CompanyRequest companyRequest;
char rfcResult[kFieldSize];
char curpResult[kFieldSize];
SYSTEMTIME dateUnderTest;
FILETIME convertedDate;

// The time of day is fixed and valid, so only the date can make the conversion fail: 31 April
// does, and so does a year before 1601.
bool PlatformAcceptsDate(uint16_t year, uint16_t month, uint16_t day) {
  dateUnderTest.wYear = year;
  dateUnderTest.wMonth = month;
  dateUnderTest.wDay = day;
  dateUnderTest.wHour = 10;
  dateUnderTest.wMinute = 10;
  dateUnderTest.wSecond = 10;
  dateUnderTest.wMilliseconds = 10;
  return SystemTimeToFileTime(&dateUnderTest, &convertedDate) != 0;
}

// An empty field reads as 0, which the date check refuses as a missing part.
uint32_t ReadDateField(int id) {
  char text[kFieldSize] = {};
  GetDlgItemTextA(mainDialog, id, text, kFieldSize);
  return ReadDatePart(text);
}

DateParts ReadDate(int dayId, int monthId, int yearId) {
  return DateParts{ReadDateField(dayId), ReadDateField(monthId), ReadDateField(yearId)};
}

CheckOutcome Report(const CheckOutcome& outcome, bool showMessages) {
  // NoCompany is not Refused, so it passes without a message even when messages are on.
  if (outcome.status == CheckStatus::Refused && showMessages)
    MessageBoxA(mainDialog, outcome.message, "Error", MB_OK | MB_ICONEXCLAMATION);
  return outcome;
}

CheckOutcome CheckPerson(bool showMessages) {
  GetDlgItemTextA(mainDialog, kPaternalSurnameId, personRequest.paternalSurname, kFieldSize);
  GetDlgItemTextA(mainDialog, kMaternalSurnameId, personRequest.maternalSurname, kFieldSize);
  GetDlgItemTextA(mainDialog, kGivenNamesId, personRequest.givenNames, kFieldSize);
  DateParts birth = ReadDate(kBirthDayId, kBirthMonthId, kBirthYearId);
  // CB_GETCURSEL gives -1 without a selection; the check then leaves the state code empty.
  int stateRow = static_cast<int>(SendMessageA(stateCombo, CB_GETCURSEL, 0, 0));
  int sexRow = static_cast<int>(SendMessageA(sexCombo, CB_GETCURSEL, 0, 0));
  return Report(CheckPersonFields(personRequest, birth, stateRow, sexRow, PlatformAcceptsDate),
                showMessages);
}

CheckOutcome CheckCompany(bool showMessages) {
  GetDlgItemTextA(mainDialog, kCompanyNameId, companyRequest.companyName, kFieldSize);
  DateParts incorporation = ReadDate(kIncorporationDayId, kIncorporationMonthId,
                                     kIncorporationYearId);
  return Report(CheckCompanyFields(companyRequest, incorporation, PlatformAcceptsDate),
                showMessages);
}

void WritePersonKeys() {
  ComputePersonRfc(personRequest, rfcResult);
  SetDlgItemTextA(mainDialog, kPersonRfcId, rfcResult);
  ComputeCurp(personRequest, curpResult);
  SetDlgItemTextA(mainDialog, kCurpId, curpResult);
}

}  // namespace

void ClearWorkBuffers() {
  std::memset(&personRequest, 0, sizeof personRequest);
  std::memset(&companyRequest, 0, sizeof companyRequest);
  std::memset(rfcResult, 0, sizeof rfcResult);
  std::memset(curpResult, 0, sizeof curpResult);
}

void RunCalculation() {
  ClearWorkBuffers();
  CheckOutcome company = CheckCompany(true);
  if (company.status == CheckStatus::Valid) {
    ComputeCompanyRfc(companyRequest, rfcResult);
    SetDlgItemTextA(mainDialog, kCompanyRfcId, rfcResult);
    return;
  }
  if (company.status == CheckStatus::Refused) {
    // The message box is modal, so the focus moves to the refused field after the user has closed
    // it.
    SetFocus(GetDlgItem(mainDialog, company.focusId));
    return;
  }
  // Only NoCompany gets this far; a company refused for its date has already returned, and the
  // person is not tried.
  ClearWorkBuffers();
  CheckOutcome person = CheckPerson(true);
  if (person.status == CheckStatus::Valid) {
    WritePersonKeys();
  } else {
    SetFocus(GetDlgItem(mainDialog, person.focusId));
  }
}

// While the person is incomplete the focus stays put and the key fields keep what they last
// showed.
void RecalculatePersonSilently() {
  ClearWorkBuffers();
  if (CheckPerson(false).status == CheckStatus::Valid) WritePersonKeys();
}
