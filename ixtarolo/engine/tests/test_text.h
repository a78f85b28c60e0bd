#pragma once

// Helpers shared by the engine's tests.
#include <cstring>
#include <string>
#include <string_view>

#include "ixtarolo/engine/identifiers.h"

// A case name for GoogleTest: letters and digits kept, everything else an underscore.
inline std::string CaseName(std::string_view label) {
  std::string name;
  for (char c : label) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    name += keep ? c : '_';
  }
  return name;
}

inline void CopyField(char* field, std::string_view text) {
  std::memset(field, 0, kFieldSize);
  std::memcpy(field, text.data(), text.size() < kFieldSize ? text.size() : kFieldSize - 1);
}

struct Person {
  std::string_view paternal, maternal, given;
  int year, month, day;
  std::string_view sex, state;
};

inline PersonRequest MakePersonRequest(const Person& person) {
  PersonRequest request;
  CopyField(request.paternalSurname, person.paternal);
  CopyField(request.maternalSurname, person.maternal);
  CopyField(request.givenNames, person.given);
  request.birthYear = static_cast<uint16_t>(person.year);
  request.birthMonth = static_cast<uint16_t>(person.month);
  request.birthDay = static_cast<uint16_t>(person.day);
  CopyField(request.sexLetter, person.sex);
  CopyField(request.stateCode, person.state);
  return request;
}

inline std::string PersonRfc(const Person& person) {
  char rfc[kFieldSize];
  ComputePersonRfc(MakePersonRequest(person), rfc);
  return rfc;
}

inline std::string PersonCurp(const Person& person) {
  char curp[kFieldSize];
  ComputeCurp(MakePersonRequest(person), curp);
  return curp;
}

inline std::string CompanyRfc(std::string_view name, int year, int month, int day) {
  CompanyRequest request;
  CopyField(request.companyName, name);
  request.incorporationYear = static_cast<uint16_t>(year);
  request.incorporationMonth = static_cast<uint16_t>(month);
  request.incorporationDay = static_cast<uint16_t>(day);
  char rfc[kFieldSize];
  ComputeCompanyRfc(request, rfc);
  return rfc;
}
