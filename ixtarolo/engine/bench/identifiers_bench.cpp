// Keys per second for the three entry operations, each request filled from its row as the
// batch fills it. The /varied lines, the headline, run over 100 000 different people and
// companies as a request file holds them; the /cached lines over a few that stay in the caches.
//   identifiers_bench [benchmark options]
//   identifiers_bench --write-rows FILE   writes the varied rows as a batch file (Windows-1252),
//                                         so that other tools can be timed on the same rows
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "ixtarolo/engine/bench/realistic_requests.h"
#include "ixtarolo/engine/identifiers.h"

namespace {

constexpr int kVariedCount = 100000;
constexpr uint64_t kPeopleSeed = 14;
constexpr uint64_t kCompanySeed = 15;

using People = std::vector<PersonRow>;
using Companies = std::vector<CompanyRow>;

const People& VariedPeople() {
  static const People people = MakeRealisticPeople(kVariedCount, kPeopleSeed);
  return people;
}

const Companies& VariedCompanies() {
  static const Companies companies = MakeRealisticCompanies(kVariedCount, kCompanySeed);
  return companies;
}

// Windows-1252 bytes, as the engine reads them.
const People& CachedPeople() {
  static const People people = {
      {"P\xE9rez", "L\xF3pez", "Juan", 1985, 7, 14, "M", "JC"},
      {"de la Cruz", "Mu\xF1oz", "Mar\xED" "a de los \xC1ngeles", 2001, 12, 3, "M", "JC"},
      {"Ng", "Wong", "Mar\xED" "a Jos\xE9 Luisa", 1977, 11, 21, "M", "JC"},
      {"C\xE1" "ceres", "Castro", "Ana", 1988, 8, 8, "M", "JC"},
      {"Hern\xE1ndez", "Gonz\xE1lez", "Jos\xE9 Guadalupe", 1964, 2, 29, "M", "JC"},
      {"O", "", "Ana", 1970, 1, 9, "M", "JC"},
      {"Garc\xED" "a", "Mart\xEDnez", "Mar\xED" "a Fernanda", 1993, 5, 17, "M", "JC"},
      {"Rodr\xEDguez", "S\xE1nchez", "Luis Alberto", 2003, 10, 1, "M", "JC"},
  };
  return people;
}

const Companies& CachedCompanies() {
  static const Companies companies = {
      {"Productos de la Costa, S.A. de C.V.", 1995, 3, 1},
      {"El Palacio de Hierro SAB de CV", 1995, 3, 1},
      {"Constructora Mexicana del Norte SA", 1995, 3, 1},
      {"C\xED" "a. Minera y Asociados, S. en C. por A.", 1995, 3, 1},
  };
  return companies;
}

// One item: fill the request from the next row, compute into rfc and curp.
template <typename Row, typename Request, typename Compute>
void RunOver(benchmark::State& state, const std::vector<Row>& rows, Compute compute) {
  Request request{};
  char rfc[kFieldSize];
  char curp[kFieldSize];
  size_t i = 0;
  for (auto _ : state) {
    FillRequest(rows[i], &request);
    compute(request, rfc, curp);
    benchmark::DoNotOptimize(rfc);
    benchmark::DoNotOptimize(curp);
    if (++i == rows.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

template <typename Compute>
void RunOverPeople(benchmark::State& state, const People& people, Compute compute) {
  RunOver<PersonRow, PersonRequest>(state, people, compute);
}

void BM_PersonRfc(benchmark::State& state, const People& (*people)()) {
  RunOverPeople(state, people(),
                [](const PersonRequest& r, char* rfc, char*) { ComputePersonRfc(r, rfc); });
}
BENCHMARK_CAPTURE(BM_PersonRfc, varied, VariedPeople);
BENCHMARK_CAPTURE(BM_PersonRfc, cached, CachedPeople);

void BM_Curp(benchmark::State& state, const People& (*people)()) {
  RunOverPeople(state, people(),
                [](const PersonRequest& r, char*, char* curp) { ComputeCurp(r, curp); });
}
BENCHMARK_CAPTURE(BM_Curp, varied, VariedPeople);
BENCHMARK_CAPTURE(BM_Curp, cached, CachedPeople);

// One item is one person's RFC and CURP together.
void BM_PersonRfcAndCurp(benchmark::State& state, const People& (*people)()) {
  RunOverPeople(state, people(), [](const PersonRequest& r, char* rfc, char* curp) {
    ComputePersonRfc(r, rfc);
    ComputeCurp(r, curp);
  });
}
BENCHMARK_CAPTURE(BM_PersonRfcAndCurp, varied, VariedPeople);
BENCHMARK_CAPTURE(BM_PersonRfcAndCurp, cached, CachedPeople);

// The same pair from the entry point that prepares each name once for both keys.
void BM_PersonKeys(benchmark::State& state, const People& (*people)()) {
  RunOverPeople(state, people(), [](const PersonRequest& r, char* rfc, char* curp) {
    ComputePersonKeys(r, rfc, curp);
  });
}
BENCHMARK_CAPTURE(BM_PersonKeys, varied, VariedPeople);
BENCHMARK_CAPTURE(BM_PersonKeys, cached, CachedPeople);

void BM_CompanyRfc(benchmark::State& state, const Companies& (*companies)()) {
  const auto compute = [](const CompanyRequest& r, char* rfc, char*) { ComputeCompanyRfc(r, rfc); };
  RunOver<CompanyRow, CompanyRequest>(state, companies(), compute);
}
BENCHMARK_CAPTURE(BM_CompanyRfc, varied, VariedCompanies);
BENCHMARK_CAPTURE(BM_CompanyRfc, cached, CachedCompanies);

int WriteRows(const char* path) {
  const std::string rows = BatchRows(VariedPeople(), VariedCompanies());
  FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    std::perror(path);
    return 1;
  }
  const bool written = std::fwrite(rows.data(), 1, rows.size(), file) == rows.size();
  if (std::fclose(file) != 0 || !written) {
    std::perror(path);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-rows") == 0) return WriteRows(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 64;
  // Made before any clock runs.
  VariedPeople();
  VariedCompanies();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
