// Keys per second for the three entry operations, over a small rotating set of people.
#include <benchmark/benchmark.h>

#include <cstring>

#include "ixtarolo/engine/identifiers.h"

namespace {

// Holds pointers to literals, so the table can be constexpr; Request copies the text into the
// fixed fields.
struct Person {
  const char* paternal;
  const char* maternal;
  const char* given;
  uint16_t year, month, day;
};

// Names are in Windows-1252 bytes. Some literals are split after an escape, as in "Mar\xED" "a",
// because a hex escape takes in every hex digit that follows and the letter a is one.
constexpr Person kPeople[] = {
    {"P\xE9rez", "L\xF3pez", "Juan", 1985, 7, 14},
    {"de la Cruz", "Mu\xF1oz", "Mar\xED" "a de los \xC1ngeles", 2001, 12, 3},
    {"Ng", "Wong", "Mar\xED" "a Jos\xE9 Luisa", 1977, 11, 21},
    {"C\xE1" "ceres", "Castro", "Ana", 1988, 8, 8},
    {"Hern\xE1ndez", "Gonz\xE1lez", "Jos\xE9 Guadalupe", 1964, 2, 29},
    {"O", "", "Ana", 1970, 1, 9},
    {"Garc\xED" "a", "Mart\xEDnez", "Mar\xED" "a Fernanda", 1993, 5, 17},
    {"Rodr\xEDguez", "S\xE1nchez", "Luis Alberto", 2003, 10, 1},
};
constexpr int kPeopleCount = sizeof kPeople / sizeof kPeople[0];

constexpr const char* kCompanies[] = {
    "Productos de la Costa, S.A. de C.V.", "El Palacio de Hierro SAB de CV",
    "Constructora Mexicana del Norte SA", "C\xED" "a. Minera y Asociados, S. en C. por A.",
};
constexpr int kCompanyCount = sizeof kCompanies / sizeof kCompanies[0];

// The field must be kFieldSize bytes and the text shorter than that, since strcpy checks no
// length. Clearing first gives the bytes after the text a known value too.
void Fill(char* field, const char* text) {
  std::memset(field, 0, kFieldSize);
  std::strcpy(field, text);
}

// Sex and state are the same for everyone; only names and dates vary between the items.
PersonRequest Request(const Person& person) {
  PersonRequest request;
  Fill(request.paternalSurname, person.paternal);
  Fill(request.maternalSurname, person.maternal);
  Fill(request.givenNames, person.given);
  request.birthYear = person.year;
  request.birthMonth = person.month;
  request.birthDay = person.day;
  Fill(request.sexLetter, "M");
  Fill(request.stateCode, "JC");
  return request;
}

// Runs one computation per item over the rotating set of people; it writes into rfc and curp.
template <typename Compute>
void RunOverPeople(benchmark::State& state, Compute compute) {
  // The requests are built before the timed loop, so copying the names is not part of the
  // measurement.
  PersonRequest requests[kPeopleCount];
  for (int i = 0; i < kPeopleCount; ++i) requests[i] = Request(kPeople[i]);
  char rfc[kFieldSize];
  char curp[kFieldSize];
  int i = 0;
  for (auto _ : state) {
    compute(requests[i], rfc, curp);
    // Makes the compiler treat the buffer as used; otherwise it could drop the work that fills it.
    benchmark::DoNotOptimize(rfc);
    benchmark::DoNotOptimize(curp);
    // Steps through the eight people and goes from index 7 back to 0, so the time is an average
    // over names of different shapes.
    i = (i + 1) % kPeopleCount;
  }
  // Each iteration handles one person, so the items per second reported are people per second.
  state.SetItemsProcessed(state.iterations());
}

void BM_PersonRfc(benchmark::State& state) {
  RunOverPeople(state, [](const PersonRequest& r, char* rfc, char*) { ComputePersonRfc(r, rfc); });
}
BENCHMARK(BM_PersonRfc);

void BM_Curp(benchmark::State& state) {
  RunOverPeople(state, [](const PersonRequest& r, char*, char* curp) { ComputeCurp(r, curp); });
}
BENCHMARK(BM_Curp);

// One item is one person's RFC and CURP together.
void BM_PersonRfcAndCurp(benchmark::State& state) {
  // Two separate calls, to be compared with BM_PersonKeys, which gets both keys from one call.
  RunOverPeople(state, [](const PersonRequest& r, char* rfc, char* curp) {
    ComputePersonRfc(r, rfc);
    ComputeCurp(r, curp);
  });
}
BENCHMARK(BM_PersonRfcAndCurp);

// The same pair from the entry point that prepares each name once for both keys.
void BM_PersonKeys(benchmark::State& state) {
  RunOverPeople(state, [](const PersonRequest& r, char* rfc, char* curp) {
    ComputePersonKeys(r, rfc, curp);
  });
}
BENCHMARK(BM_PersonKeys);

// Has its own loop because the request type differs and there is only one output. The date is the
// same for all the companies, so the names make the difference between items.
void BM_CompanyRfc(benchmark::State& state) {
  CompanyRequest requests[kCompanyCount];
  for (int i = 0; i < kCompanyCount; ++i) {
    Fill(requests[i].companyName, kCompanies[i]);
    requests[i].incorporationYear = 1995;
    requests[i].incorporationMonth = 3;
    requests[i].incorporationDay = 1;
  }
  char rfc[kFieldSize];
  int i = 0;
  for (auto _ : state) {
    ComputeCompanyRfc(requests[i], rfc);
    benchmark::DoNotOptimize(rfc);
    i = (i + 1) % kCompanyCount;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CompanyRfc);

}  // namespace

// Supplies main, which runs the benchmarks registered above.
BENCHMARK_MAIN();
