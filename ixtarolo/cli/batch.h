#pragma once

// The batch command: CSV rows in, the same rows with rfc, curp and error columns out,
// in input order, one row at a time or in blocks of rows on several threads.
#include <cstdio>

#include "ixtarolo/cli/csv.h"
#include "ixtarolo/cli/encoding.h"
#include "ixtarolo/cli/exit_codes.h"
#include "ixtarolo/cli/progress.h"

struct BatchOptions {
  char delimiter = '\0';                // ',', ';' or tab; '\0' to take the header's
  const char* inputName = "the input";  // for messages: a file's name, or standard input
  ProgressMeter* progress = nullptr;    // counts the rows when there is one
  int jobs = 1;  // threads that compute rows
  // The encoding is the input's own, decided as DecideTextEncoding says (a UTF-8 mark
  // settles it), rather than the one given.
  bool detectEncoding = false;
};

// Returns kExitSuccess; kExitRowsFailed when a row (or the header) had a problem or the input
// could not be read to its end; kExitOutputNotWritten when the output could not be written.
int RunBatch(CsvInput& input, TextEncoding encoding, std::FILE* out, std::FILE* err,
             const BatchOptions& options = {});
