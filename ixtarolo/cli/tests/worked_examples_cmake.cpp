// Writes the worked examples' keys as CMake variables, <Row>_RFC and <Row>_CURP, so that the
// end-to-end test and its fixtures expect the keys of the one shared table.
#include <cstdio>
#include <string_view>

#include "ixtarolo/engine/tests/worked_examples.h"

namespace {

void SetKey(std::string_view row, const char* key, std::string_view value) {
  if (value.empty()) return;
  std::printf("set(%.*s_%s \"%.*s\")\n", static_cast<int>(row.size()), row.data(), key,
              static_cast<int>(value.size()), value.data());
}

}  // namespace

int main() {
  for (const WorkedPerson& row : kWorkedPeople) {
    SetKey(row.name, "RFC", row.rfc);
    SetKey(row.name, "CURP", row.curp);
  }
  for (const WorkedCompany& row : kWorkedCompanies) {
    SetKey(row.name, "RFC", row.rfc);
  }
  return 0;
}
