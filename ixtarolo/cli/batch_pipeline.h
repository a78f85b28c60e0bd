#pragma once

// The batch's rows after the header, on every job count: the calling thread cuts the input
// into blocks of whole records, `jobs` workers compute them, and one writer thread writes
// the header and then the blocks strictly in input order (--jobs 1 is one worker). The
// blocks in flight are held to one budget, so that memory stays the same whatever the
// input's size, its record sizes and the job count; a block is handed on as soon as the
// input stalls, so that a batch fed by a slow pipe still answers each row as it comes.
#include <cstddef>
#include <cstdio>

#include "ixtarolo/cli/batch_rows.h"
#include "ixtarolo/cli/csv.h"
#include "ixtarolo/cli/progress.h"

// Bytes the blocks in flight may take (their input, the workers' copies, their output), far
// below a 32-bit program's address space. A single block larger than this still goes on,
// alone.
constexpr size_t kBatchMemoryBudget = 64u << 20;

struct PipelineEnd {
  long row;         // the row after the last one read whole
  long rows;        // data rows written, blank lines not counted
  long failedRows;  // of those, rows with an error
  int writeError;   // the reason a write failed (an errno value), or 0
  bool interrupted; // Ctrl-C stopped the reading
};

// Writes header, then the rows of input after it. The output ends with a failed write (the
// rows after it are not read), with Ctrl-C (the rows read by then are written) or with the
// input.
PipelineEnd RunBatchPipeline(CsvInput& input, const BatchRowFormat& format, int jobs,
                             const OutputBytes& header, std::FILE* out, ProgressMeter* progress);
