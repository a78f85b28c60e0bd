#include "zarerodi/engine/shared_steps.h"

#include "zarerodi/engine/frame_bands.h"
#include "zarerodi/engine/pass_kernels.h"
#include "zarerodi/engine/shell_physics.h"
#include "zarerodi/engine/spark_buckets.h"

namespace {

struct StepJob {
  BandPlot plot;
  uint8_t* buckets;
  bool air;
};

// Each run puts its sparks of every shell into the buckets of their bands.
class BucketRuns final : public SharedWork {
 public:
  explicit BucketRuns(const StepJob& job) : job_(job) {}
  void RunPart(int32_t index) const override { BucketSparkRun(job_.plot, job_.buckets, index); }

 private:
  const StepJob& job_;
};

// Each part plots its band from the buckets, then moves its run of sparks of every shell:
// the plotting reads only the buckets, so no part waits for another.
class PlotAndMoveRuns final : public SharedWork {
 public:
  explicit PlotAndMoveRuns(const StepJob& job) : job_(job) {}
  void RunPart(int32_t index) const override {
    PlotBucketedBand(job_.plot, job_.buckets, index);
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
  }

 private:
  const StepJob& job_;
};

}  // namespace

bool StepsShared(int32_t bands, int32_t shells, int32_t sparksPerShell) {
  return bands > 1 && int64_t{shells} * sparksPerShell >= kSharedStepSparks;
}

void SharedStep(const FrameBuffer& frame, int32_t bands, FrameWorkers* workers) {
  ZarerodisState& s = zarerodisState;
  uint32_t colors[kMaxShells];
  for (int32_t i = 0; i < s.shellsAllocated; ++i) colors[i] = ShellColor(s.shellsAllocated - i);
  StepJob job{{&frame, bands, s.shellsAllocated, s.sparksAllocated, colors, s.minVisibleSpeed},
              s.sparkBuckets, false};
  SortRowsIntoBands(job.plot, job.buckets);
  RunShared(workers, bands, BucketRuns(job));
  // Read once for the step, where one thread reads it before each shell's move.
  job.air = s.airOn.load(std::memory_order_relaxed) == 1;
  RunShared(workers, bands, PlotAndMoveRuns(job));
  for (int32_t i = 0; i < job.plot.shells; ++i) {
    Shell* shell = ShellAt(i);
    if (--shell->life < 0) RelaunchShell(shell, frame.width, frame.height);
  }
}
