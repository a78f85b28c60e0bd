/*
 * Turns plain text and numbers into the engine's fixed-size request structures, runs one key
 * calculation on them and returns the key as a std::string, so a test can compare whole keys in
 * one expression. People and companies take parallel paths, both filling their text fields through
 * CopyField. The other helpers make case names, pick the rows of kWorkedPeople that expect a given
 * key, or check a person against the engine's tables.
 */
#pragma once

// Helpers shared by the engine's tests.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ixtarolo/engine/identifiers.h"
#include "ixtarolo/engine/tests/worked_examples.h"

// A case name for GoogleTest: letters and digits kept, everything else an underscore.
inline std::string CaseName(std::string_view label) {
  std::string name;
  for (char c : label) {
    // Works byte by byte on ASCII ranges, so "Ma. Elena" becomes "Ma__Elena" and an accented byte
    // such as 0xE9 also becomes an underscore.
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    name += keep ? c : '_';
  }
  return name;
}

inline void CopyField(char* field, std::string_view text) {
  // Zeroing first supplies the terminating NUL, which a string_view does not bring along; longer
  // text is cut to kFieldSize - 1 bytes so that the last byte stays 0.
  std::memset(field, 0, kFieldSize);
  std::memcpy(field, text.data(), text.size() < kFieldSize ? text.size() : kFieldSize - 1);
}

inline PersonRequest MakePersonRequest(const Person& person) {
  PersonRequest request;
  CopyField(request.paternalSurname, person.paternal);
  CopyField(request.maternalSurname, person.maternal);
  CopyField(request.givenNames, person.given);
  // The casts keep the low 16 bits: a year of 65536 would reach the engine as 0.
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

inline CompanyRequest MakeCompanyRequest(std::string_view name, int year, int month, int day) {
  CompanyRequest request;
  CopyField(request.companyName, name);
  request.incorporationYear = static_cast<uint16_t>(year);
  request.incorporationMonth = static_cast<uint16_t>(month);
  request.incorporationDay = static_cast<uint16_t>(day);
  return request;
}

inline std::string CompanyRfc(std::string_view name, int year, int month, int day) {
  char rfc[kFieldSize];
  ComputeCompanyRfc(MakeCompanyRequest(name, year, month, day), rfc);
  return rfc;
}

// True when sex and state are rows of the calculator's lists, as every issued key's are.
inline bool SexAndStateFromTheLists(const Person& person) {
  bool sex = false;
  bool state = false;
  for (const SexRow& row : SexTable) sex = sex || person.sex == row.letter;
  for (const StateRow& row : StateTable) state = state || person.state == row.code;
  return sex && state;
}

// The worked people whose source gives an RFC, or a CURP.
inline std::vector<WorkedPerson> WorkedPeopleWithRfc() {
  std::vector<WorkedPerson> rows;
  for (const WorkedPerson& row : kWorkedPeople) {
    if (!row.rfc.empty()) rows.push_back(row);
  }
  return rows;
}

inline std::vector<WorkedPerson> WorkedPeopleWithCurp() {
  std::vector<WorkedPerson> rows;
  for (const WorkedPerson& row : kWorkedPeople) {
    if (!row.curp.empty()) rows.push_back(row);
  }
  return rows;
}
