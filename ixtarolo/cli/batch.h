#pragma once

// The batch command: CSV rows in, the same rows with rfc, curp and error columns out,
// one row at a time in input order.
#include <cstdio>

#include "ixtarolo/cli/csv.h"
#include "ixtarolo/cli/encoding.h"

constexpr int kExitAllComputed = 0;
constexpr int kExitSomeRowsFailed = 2;

// Returns kExitAllComputed, or kExitSomeRowsFailed when a row (or the header) had a problem
// or the output could not be written.
int RunBatch(CsvInput& input, TextEncoding encoding, std::FILE* out, std::FILE* err);
