/*
 * Checks typed texts and copies them into the fixed fields of an engine request. FillPersonRequest
 * and FillCompanyRequest run one reader per input; a reader that fails appends a FieldProblem and
 * the next one runs regardless, so one call gathers the problems of the whole input. The vector is
 * the caller's, and success is judged by whether it grew, not by what the name, sex and state
 * readers return.
 */
#include "ixtarolo/cli/requests.h"

#include <cstring>

#include "ixtarolo/cli/date_text.h"

namespace {

char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Converts a name into a field; longer names are cut to 259 bytes as the calculator's
// fields would hold them.
bool ReadName(std::string_view text, TextEncoding encoding, InputField field, char* out,
              std::vector<FieldProblem>& problems) {
  size_t length = 0;
  // The limit is one byte short of the field, to leave room for the NUL at out[length].
  const ConversionResult result = ToCp1252(text, encoding, out, kFieldSize - 1, length);
  out[length] = '\0';
  if (result.error != ConversionError::None) {
    problems.push_back({field, std::string(ConversionErrorText(result.error)) + " (character " +
                                   std::to_string(result.position) + ")"});
    return false;
  }
  return true;
}

bool ReadDate(std::string_view text, Date& date, std::vector<FieldProblem>& problems) {
  const DateError error = ParseIsoDate(text, date);
  if (error != DateError::None) {
    problems.push_back({InputField::Date, "\"" + std::string(text) + "\" " + DateErrorText(error)});
    return false;
  }
  return true;
}

// The code in capitals and its NUL, as the calculator's lists write them.
void SetCode(char* field, std::string_view code) {
  // Writes code.size() + 1 bytes, so callers check the length first.
  for (size_t i = 0; i < code.size(); ++i) field[i] = AsciiUpper(code[i]);
  field[code.size()] = '\0';
}

bool ReadSex(std::string_view text, char* field, std::vector<FieldProblem>& problems) {
  for (const SexRow& row : SexTable) {
    // Either case passes: h matches H and is stored as H.
    if (text.size() == 1 && AsciiUpper(text[0]) == row.letter[0]) {
      SetCode(field, text);
      return true;
    }
  }
  problems.push_back({InputField::Sex, "must be H (hombre) or M (mujer)"});
  return false;
}

// Which two capitals are a state code, from StateTable: a row is looked up, not searched for.
struct StateCodeSet {
  // Indexed by each letter's distance from A.
  bool known[26][26];
};

// Evaluated at compile time, so a table code with a character outside A to Z would index past the
// array and stop the build.
constexpr StateCodeSet BuildStateCodeSet() {
  StateCodeSet set{};
  for (const StateRow& row : StateTable) set.known[row.code[0] - 'A'][row.code[1] - 'A'] = true;
  return set;
}

constexpr StateCodeSet kStateCodes = BuildStateCodeSet();

bool ReadState(std::string_view text, char* field, std::vector<FieldProblem>& problems) {
  if (text.size() == 2) {
    const int first = AsciiUpper(text[0]) - 'A';
    const int second = AsciiUpper(text[1]) - 'A';
    // The range checks must stay ahead of the lookup: digits, accented letters and other bytes
    // give indexes outside 0 to 25. jc gives 9 and 2, and so reads known[9][2].
    if (first >= 0 && first < 26 && second >= 0 && second < 26 &&
        kStateCodes.known[first][second]) {
      SetCode(field, text);
      return true;
    }
  }
  problems.push_back({InputField::State, "must be one of the 33 state codes (AS, BC, ... ZS; "
                                         "NE for born abroad)"});
  return false;
}

}  // namespace

// On false the request may be partly written, since fields that pass are stored even when another
// fails; use it only on true.
bool FillPersonRequest(const PersonInput& input, TextEncoding encoding, PersonRequest& request,
                       std::vector<FieldProblem>& problems) {
  // Problems already in the vector must not fail this call.
  const size_t before = problems.size();
  ReadName(input.paternal, encoding, InputField::Paternal, request.paternalSurname, problems);
  ReadName(input.maternal, encoding, InputField::Maternal, request.maternalSurname, problems);
  ReadName(input.given, encoding, InputField::Given, request.givenNames, problems);
  // As in the calculator: one surname is enough, an empty text is missing, spaces are not.
  if (input.paternal.empty() && input.maternal.empty()) {
    problems.push_back({InputField::Paternal, "is empty and so is maternal: at least one surname "
                                              "is needed"});
  }
  if (input.given.empty()) {
    problems.push_back({InputField::Given, "is empty: the given names are needed"});
  }
  Date date{};
  // On a bad date the request keeps the date it had.
  if (ReadDate(input.date, date, problems)) {
    request.birthYear = static_cast<uint16_t>(date.year);
    request.birthMonth = static_cast<uint16_t>(date.month);
    request.birthDay = static_cast<uint16_t>(date.day);
  }
  ReadSex(input.sex, request.sexLetter, problems);
  ReadState(input.state, request.stateCode, problems);
  return problems.size() == before;
}

// Works as FillPersonRequest does, for a single name, which may not be empty, and a date.
bool FillCompanyRequest(const CompanyInput& input, TextEncoding encoding,
                        CompanyRequest& request, std::vector<FieldProblem>& problems) {
  const size_t before = problems.size();
  ReadName(input.name, encoding, InputField::Company, request.companyName, problems);
  if (input.name.empty()) {
    problems.push_back({InputField::Company, "is empty: the legal name is needed"});
  }
  Date date{};
  if (ReadDate(input.date, date, problems)) {
    request.incorporationYear = static_cast<uint16_t>(date.year);
    request.incorporationMonth = static_cast<uint16_t>(date.month);
    request.incorporationDay = static_cast<uint16_t>(date.day);
  }
  return problems.size() == before;
}
