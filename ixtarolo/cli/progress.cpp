/*
 * Keeps a one-line display by rewriting it in place: a carriage return goes back to the line's
 * start and the new text covers the old. The caller keeps rows and bytesRead current in the meter;
 * UpdateProgress draws them only when the interval has passed. EraseProgress must come before
 * other text goes to the same terminal, or the two would mix.
 */
#include "ixtarolo/cli/progress.h"

#include <chrono>

uint64_t SteadyMilliseconds() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

ProgressMeter MakeProgressMeter(std::FILE* err, int64_t totalBytes, ClockFunction clock) {
  const uint64_t now = clock();
  // shownMs starts at now, so a batch shorter than the interval draws nothing.
  return ProgressMeter{err, totalBytes, clock, now, now};
}

std::string ProgressText(long rows, uint64_t elapsedMs, int64_t bytesRead, int64_t totalBytes) {
  std::string text = std::to_string(rows) + " rows";
  if (elapsedMs > 0) {
    // 1234 rows in 500 ms give 2468 rows/s.
    text += ", " + std::to_string(static_cast<uint64_t>(rows) * 1000 / elapsedMs) + " rows/s";
  }
  if (totalBytes > 0) {
    const int64_t read = bytesRead < totalBytes ? bytesRead : totalBytes;
    text += ", " + std::to_string(read * 100 / totalBytes) + "%";
  }
  return text;
}

void UpdateProgress(ProgressMeter& meter) {
  const uint64_t now = meter.clock();
  if (now - meter.shownMs < kProgressIntervalMs) return;
  meter.shownMs = now;
  std::string line = "\rixtarolo-cli batch: " +
                     ProgressText(meter.rows, now - meter.startMs, meter.bytesRead,
                                  meter.totalBytes);
  // A shorter line must cover what the longer one before it left.
  const size_t width = line.size() - 1;
  if (width < meter.shownWidth) line.append(meter.shownWidth - width, ' ');
  // Width 37 after 40 adds 3 spaces, and shownWidth stays 40 because those spaces are on the
  // screen too.
  meter.shownWidth = width > meter.shownWidth ? width : meter.shownWidth;
  std::fputs(line.c_str(), meter.err);
  std::fflush(meter.err);
}

void EraseProgress(ProgressMeter& meter) {
  if (meter.shownWidth == 0) return;
  std::fputs(("\r" + std::string(meter.shownWidth, ' ') + "\r").c_str(), meter.err);
  std::fflush(meter.err);
  meter.shownWidth = 0;
}
