#pragma once

// Shows how every character of a key was obtained, for people whose key differs from the one
// an office gave them. Typed names are shown in UTF-8.
#include <string>

#include "ixtarolo/engine/identifiers.h"
#include "ixtarolo/engine/person.h"

// The person as typed (the request) and as prepared from it for the keys.
std::string ExplainPerson(const PersonRequest& request, const PreparedPerson& person);
std::string ExplainCompany(const CompanyRequest& request);
