#pragma once

// Requests as a real request file holds them: many different people and companies, with
// accents, enye, particles, compound surnames and abbreviations, so that a benchmark over them
// sees the branches and the memory traffic of real data rather than a handful of names that
// stay in the caches. The same count and seed give the same requests on every machine.
#include <cstdint>
#include <string>
#include <vector>

#include "ixtarolo/engine/identifiers.h"

// Held as a request file's rows are, a few dozen bytes each, in Windows-1252: a benchmark
// fills one request from a row and computes it, as the batch does.
struct PersonRow {
  std::string paternal, maternal, given;
  uint16_t year, month, day;
  char sex[2];
  char state[3];
};

struct CompanyRow {
  std::string name;
  uint16_t year, month, day;
};

std::vector<PersonRow> MakeRealisticPeople(int count, uint64_t seed);
std::vector<CompanyRow> MakeRealisticCompanies(int count, uint64_t seed);

// Each text and its NUL, as the batch writes a request's fields.
void FillRequest(const PersonRow& row, PersonRequest* request);
void FillRequest(const CompanyRow& row, CompanyRequest* request);

// The rows as a batch file (kind,paternal,maternal,given,company,date,sex,state) in
// Windows-1252 with CRLF line ends, so that other tools can be run over exactly the same rows.
std::string BatchRows(const std::vector<PersonRow>& people,
                      const std::vector<CompanyRow>& companies);
