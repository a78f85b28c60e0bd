#include "zarerodi/engine/shared_steps.h"

#include "zarerodi/engine/frame_bands.h"
#include "zarerodi/engine/pass_kernels.h"
#include "zarerodi/engine/shell_physics.h"

namespace {

struct StepJob {
  const FrameBuffer* frame;
  int32_t bands;
  int32_t shells;
  int32_t sparks;
  uint32_t colors[kMaxShells];
  bool air;
};

// Each band plots every shell into its own rows.
class PlotBands final : public SharedWork {
 public:
  explicit PlotBands(const StepJob& job) : job_(job) {}
  void RunPart(int32_t index) const override {
    const RowBand rows = FrameBand(job_.frame->height, job_.bands, index);
    const PassKernels& kernels = ActiveKernels();
    for (int32_t i = 0; i < job_.shells; ++i) {
      kernels.plotSparks(ShellSparks(ShellAt(i)), job_.sparks, job_.colors[i],
                         zarerodisState.minVisibleSpeed, job_.frame->bytes, job_.frame->width,
                         rows.first, rows.end);
    }
  }

 private:
  const StepJob& job_;
};

// Each run moves its sparks of every shell.
class MoveRuns final : public SharedWork {
 public:
  explicit MoveRuns(const StepJob& job) : job_(job) {}
  void RunPart(int32_t index) const override {
    const RowBand run = FrameBand(job_.sparks, job_.bands, index);
    const PassKernels& kernels = ActiveKernels();
    for (int32_t i = 0; i < job_.shells; ++i) {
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
  StepJob job{&frame, bands, s.shellsAllocated, s.sparksAllocated, {}, false};
  for (int32_t i = 0; i < job.shells; ++i) job.colors[i] = ShellColor(job.shells - i);
  RunShared(workers, bands, PlotBands(job));
  // Read once for the step, where one thread reads it before each shell's move.
  job.air = s.airOn.load(std::memory_order_relaxed) == 1;
  RunShared(workers, bands, MoveRuns(job));
  for (int32_t i = 0; i < job.shells; ++i) {
    Shell* shell = ShellAt(i);
    if (--shell->life < 0) RelaunchShell(shell, frame.width, frame.height);
  }
}
