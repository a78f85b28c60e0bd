#include "ixtarolo/cli/requests.h"

#include <cstring>

#include "ixtarolo/cli/date_text.h"
#include "ixtarolo/cli/person_names.h"
#include "ixtarolo/engine/request_check.h"

namespace {

char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Converts a name into a field; longer names are cut to 259 bytes as the calculator's
// fields would hold them. A name that cannot be read is not also a missing one: its field
// then holds a mark, and the request, which has a problem, is never computed.
void ReadName(std::string_view text, TextEncoding encoding, InputField field, char* out,
              std::vector<FieldProblem>& problems) {
  size_t length = 0;
  const ConversionResult result = ToCp1252(text, encoding, out, kFieldSize - 1, length);
  out[length] = '\0';
  if (result.error != ConversionError::None) {
    problems.push_back({field, std::string(ConversionErrorText(result.error)) + " (character " +
                                   std::to_string(result.position) + ")"});
    std::strcpy(out, "?");
  } else if (encoding == TextEncoding::Cp1252 && LooksLikeUtf8Letters(text)) {
    // Read this way the name would give another key, and look right beside it.
    problems.push_back({field, "holds UTF-8 letters read as Windows-1252 (an accented e as two "
                               "characters, A-tilde and the copyright sign): the file is likely "
                               "UTF-8; read it as UTF-8 (without --encoding cp1252)"});
    std::strcpy(out, "?");
  }
}

// ReadName, then the name prepared for the keys from its field: in one pass when it can be.
void ReadPersonName(std::string_view text, TextEncoding encoding, InputField field, char* out,
                    PersonName& name, std::vector<FieldProblem>& problems) {
  if (ReadLatinName(text, encoding, out, name)) return;
  ReadName(text, encoding, field, out, problems);
  PreparePersonName(out, name);
}

// The code in capitals, as the calculator's lists write them; a text longer than any code
// keeps enough of itself to be none, and a NUL in it stays visible to the check.
void CopyCode(std::string_view text, char* field) {
  const size_t length = text.size() < 3 ? text.size() : 3;
  for (size_t i = 0; i < length; ++i) field[i] = text[i] == '\0' ? '?' : AsciiUpper(text[i]);
  field[length] = '\0';
}

// The date as its fields, left at 0 (no day of the calendar) when the text is no date of the
// 16-bit record; dateError then says why.
void ReadDate(std::string_view text, uint16_t& year, uint16_t& month, uint16_t& day,
              DateError& dateError) {
  year = month = day = 0;
  Date date{};
  dateError = ParseDate(text, date);
  if ((dateError != DateError::None && dateError != DateError::NotInCalendar) ||
      date.year > 0xFFFF) {
    return;
  }
  year = static_cast<uint16_t>(date.year);
  month = static_cast<uint16_t>(date.month);
  day = static_cast<uint16_t>(date.day);
}

struct Wording {
  InputField field;
  const char* message;
};

// How the command line words each fault of the engine's check, and in which column.
Wording WordingOf(const RequestFault& fault) {
  switch (fault.problem) {
    case RequestProblem::NoSurname:
      return {InputField::Paternal, "is empty and so is maternal: at least one surname is needed"};
    case RequestProblem::NoGivenNames:
      return {InputField::Given, "is empty: the given names are needed"};
    case RequestProblem::UnknownSex: return {InputField::Sex, "must be H (hombre) or M (mujer)"};
    case RequestProblem::UnknownState:
      return {InputField::State,
              "must be one of the 33 state codes (AS, BC, ... ZS; NE for born abroad)"};
    case RequestProblem::NoCompanyName:
      return {InputField::Company, "is empty: the legal name is needed"};
    case RequestProblem::DateNotInCalendar: break;
  }
  return {InputField::Date, nullptr};
}

void AddFaults(const RequestCheck& check, std::string_view dateText, DateError dateError,
               std::vector<FieldProblem>& problems) {
  for (int i = 0; i < check.count; ++i) {
    const Wording wording = WordingOf(check.faults[i]);
    if (wording.message != nullptr) {
      problems.push_back({wording.field, wording.message});
      continue;
    }
    const DateError error = dateError == DateError::None ? DateError::NotInCalendar : dateError;
    problems.push_back(
        {InputField::Date, "\"" + std::string(dateText) + "\" " + DateErrorText(error)});
  }
}

}  // namespace

bool FillPersonRequest(const PersonInput& input, TextEncoding encoding, PersonRequest& request,
                       PreparedPerson& person, std::vector<FieldProblem>& problems) {
  const size_t before = problems.size();
  ReadPersonName(input.paternal, encoding, InputField::Paternal, request.paternalSurname,
                 person.paternal, problems);
  ReadPersonName(input.maternal, encoding, InputField::Maternal, request.maternalSurname,
                 person.maternal, problems);
  ReadPersonName(input.given, encoding, InputField::Given, request.givenNames, person.given,
                 problems);
  DateError dateError = DateError::None;
  ReadDate(input.date, request.birthYear, request.birthMonth, request.birthDay, dateError);
  CopyCode(input.sex, request.sexLetter);
  CopyCode(input.state, request.stateCode);
  AddFaults(CheckPersonRequest(request), input.date, dateError, problems);
  if (problems.size() != before) return false;
  PreparePersonFields(request, person);
  return true;
}

bool FillCompanyRequest(const CompanyInput& input, TextEncoding encoding,
                        CompanyRequest& request, std::vector<FieldProblem>& problems) {
  const size_t before = problems.size();
  ReadName(input.name, encoding, InputField::Company, request.companyName, problems);
  DateError dateError = DateError::None;
  ReadDate(input.date, request.incorporationYear, request.incorporationMonth,
           request.incorporationDay, dateError);
  AddFaults(CheckCompanyRequest(request), input.date, dateError, problems);
  return problems.size() == before;
}
