#pragma once

// Turns what a person typed into the engine's requests, with the checks the calculator makes.
#include <string>
#include <string_view>
#include <vector>

#include "ixtarolo/cli/encoding.h"
#include "ixtarolo/engine/identifiers.h"
#include "ixtarolo/engine/person.h"

// The inputs of a row or of the command line, named as the batch columns are.
enum class InputField { Kind, Paternal, Maternal, Given, Company, Date, Sex, State };

inline constexpr const char* kInputFieldNames[] = {"kind", "paternal", "maternal", "given",
                                                   "company", "date", "sex", "state"};
inline constexpr int kInputFieldCount = 8;

struct FieldProblem {
  InputField field;
  std::string message;  // says what is wrong, without naming the field
};

// The texts as read, in the given encoding.
struct PersonInput {
  std::string_view paternal, maternal, given, date, sex, state;
};

struct CompanyInput {
  std::string_view name, date;
};

// Each appends every problem it finds and fills the request only when there is none. A
// person's request comes with the person prepared from it for the keys (BuildPersonKeys).
bool FillPersonRequest(const PersonInput& input, TextEncoding encoding, PersonRequest& request,
                       PreparedPerson& person, std::vector<FieldProblem>& problems);
bool FillCompanyRequest(const CompanyInput& input, TextEncoding encoding,
                        CompanyRequest& request, std::vector<FieldProblem>& problems);
