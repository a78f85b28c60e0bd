#pragma once

// The batch's rows on several threads: the calling thread cuts the input into blocks of
// whole records, workers compute the blocks, and a writer thread writes them strictly in
// input order. A fixed number of blocks is in flight, so memory stays the same whatever the
// input's size; a block is handed on as soon as the input stalls, so that a batch fed by a
// slow pipe still answers each row as it comes.
#include <cstdio>

#include "ixtarolo/cli/batch_rows.h"
#include "ixtarolo/cli/csv.h"
#include "ixtarolo/cli/progress.h"

struct BlockRunEnd {
  long row;        // the row after the last one read whole
  bool rowFailed;  // some row had an error
  int writeError;  // errno of a write that failed, or 0
};

// Runs the rows after the header, which is already written, from input with jobs workers.
// The output ends with a failed write (the rows after it are not read) or with the input.
BlockRunEnd RunBatchBlocks(CsvInput& input, const BatchRowFormat& format, int jobs,
                           std::FILE* out, ProgressMeter* progress);
