#include "zarerodi/engine/shared_steps.h"

#include <utility>

#include "zarerodi/engine/band_plot.h"
#include "zarerodi/engine/frame_bands.h"
#include "zarerodi/engine/pass_kernels.h"
#include "zarerodi/engine/shell_physics.h"

namespace {

struct StepJob {
  BandPlot plot;
  uint32_t* pixels;
  uint32_t* nextPixels;  // null: the next step finds its own
  bool air;
};

// Each run finds the pixels of its sparks of every shell.
class FindPixelRuns final : public SharedWork {
 public:
  explicit FindPixelRuns(const StepJob& job) : job_(job) {}
  void RunPart(int32_t index) const override { FindRunPixels(job_.plot, job_.pixels, index); }

 private:
  const StepJob& job_;
};

// Each part plots its band from the pixels found, then moves its run of sparks of every
// shell and finds their next pixels in the other set: the plotting reads no spark and the
// finding writes no pixel that is plotted, so no part waits for another.
class PlotAndMoveRuns final : public SharedWork {
 public:
  explicit PlotAndMoveRuns(const StepJob& job) : job_(job) {}
  void RunPart(int32_t index) const override {
    PlotFoundBand(job_.plot, job_.pixels, index);
    const RowBand run = FrameBand(job_.plot.sparks, job_.plot.bands, index);
    const PassKernels& kernels = ActiveKernels();
    for (int32_t i = 0; i < job_.plot.shells; ++i) {
      Shell* shell = ShellAt(i);
      Spark* sparks = ShellSparks(shell) + run.first;
      if (job_.air) {
        kernels.moveSparksInAir(sparks, run.end - run.first, shell->drag, zarerodisState.gravity);
      } else {
        kernels.moveSparks(sparks, run.end - run.first);
      }
    }
    if (job_.nextPixels) FindRunPixels(job_.plot, job_.nextPixels, index);
  }

 private:
  const StepJob& job_;
};

// Whether a shell's life runs out in this step, so that it is relaunched after it.
bool ShellRelaunchesAfterStep(int32_t shells) {
  for (int32_t i = 0; i < shells; ++i) {
    if (ShellAt(i)->life <= 0) return true;
  }
  return false;
}

}  // namespace

bool StepsShared(int32_t bands, int32_t shells, int32_t sparksPerShell) {
  // The product is taken in 64 bits so that large counts cannot overflow. Ten shells of 1639
  // sparks (16390) are shared, ten of 1638 (16380) are not.
  return bands > 1 && int64_t{shells} * sparksPerShell >= kSharedStepSparks;
}

void SharedStep(const FrameBuffer& frame, int32_t bands, FrameWorkers* workers, StepPixels* pixels,
                bool findNext) {
  ZarerodisState& s = zarerodisState;
  uint32_t colors[kMaxShells];
  for (int32_t i = 0; i < s.shellsAllocated; ++i) colors[i] = ShellColor(s.shellsAllocated - i);
  const bool nextFound = findNext && !ShellRelaunchesAfterStep(s.shellsAllocated);
  StepJob job{{&frame, bands, s.shellsAllocated, s.sparksAllocated, colors, s.minVisibleSpeed},
              pixels->now, nextFound ? pixels->next : nullptr, false};
  if (!pixels->found) RunShared(workers, bands, FindPixelRuns(job));
  // Read once for the step, where one thread reads it before each shell's move.
  job.air = s.airOn.load(std::memory_order_relaxed) == 1;
  RunShared(workers, bands, PlotAndMoveRuns(job));
  for (int32_t i = 0; i < job.plot.shells; ++i) {
    Shell* shell = ShellAt(i);
    if (--shell->life < 0) RelaunchShell(shell, frame.width, frame.height);
  }
  if (nextFound) std::swap(pixels->now, pixels->next);
  pixels->found = nextFound;
}
