#pragma once

// A one-line progress display for long batches: rows done, rows a second and, for an input
// of known size, the share read. Drawn on standard error, redrawn at most four times a
// second, and erased at the end so that only the messages remain.
#include <cstdint>
#include <cstdio>
#include <string>

// Milliseconds of a clock that never goes back.
using ClockFunction = uint64_t (*)();
uint64_t SteadyMilliseconds();

constexpr uint64_t kProgressIntervalMs = 250;

struct ProgressMeter {
  std::FILE* err;
  int64_t totalBytes;  // the input's size, or -1 when unknown
  ClockFunction clock;
  uint64_t startMs;
  uint64_t shownMs;
  int64_t bytesRead = 0;
  long rows = 0;
  size_t shownWidth = 0;  // characters of the line on the screen now; 0 when none
};

ProgressMeter MakeProgressMeter(std::FILE* err, int64_t totalBytes,
                                ClockFunction clock = SteadyMilliseconds);

// "1234 rows, 5678 rows/s, 42%": the share only when the size is known.
std::string ProgressText(long rows, uint64_t elapsedMs, int64_t bytesRead, int64_t totalBytes);

// Redraws the line when the last drawing is kProgressIntervalMs old.
void UpdateProgress(ProgressMeter& meter);

// Clears the line, if one is shown, and leaves the cursor at its start.
void EraseProgress(ProgressMeter& meter);
