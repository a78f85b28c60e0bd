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

void PlotBand(void* context, int32_t index) {
  const StepJob& job = *static_cast<const StepJob*>(context);
  const RowBand rows = FrameBand(job.frame->height, job.bands, index);
  const PassKernels& kernels = ActiveKernels();
  for (int32_t i = 0; i < job.shells; ++i) {
    kernels.plotSparks(ShellSparks(ShellAt(i)), job.sparks, job.colors[i], zarerodisState.minVisibleSpeed,
                       job.frame->bytes, job.frame->width, rows.first, rows.end);
  }
}

void MoveRun(void* context, int32_t index) {
  const StepJob& job = *static_cast<const StepJob*>(context);
  const RowBand run = FrameBand(job.sparks, job.bands, index);
  const PassKernels& kernels = ActiveKernels();
  for (int32_t i = 0; i < job.shells; ++i) {
    Shell* shell = ShellAt(i);
    Spark* sparks = ShellSparks(shell) + run.first;
    if (job.air) {
      kernels.moveSparksInAir(sparks, run.end - run.first, shell->drag, zarerodisState.gravity);
    } else {
      kernels.moveSparks(sparks, run.end - run.first);
    }
  }
}

}  // namespace

bool StepsShared(int32_t bands, int32_t shells, int32_t sparksPerShell) {
  return bands > 1 && int64_t{shells} * sparksPerShell >= kSharedStepSparks;
}

void SharedStep(const FrameBuffer& frame, int32_t bands, FrameWorkers* workers) {
  ZarerodisState& s = zarerodisState;
  StepJob job{&frame, bands, s.shellsAllocated, s.sparksAllocated, {}, false};
  for (int32_t i = 0; i < job.shells; ++i) job.colors[i] = ShellColor(job.shells - i);
  RunShared(workers, bands, PlotBand, &job);
  // Read once for the step, where one thread reads it before each shell's move.
  job.air = s.airOn.load(std::memory_order_relaxed) == 1;
  RunShared(workers, bands, MoveRun, &job);
  for (int32_t i = 0; i < job.shells; ++i) {
    Shell* shell = ShellAt(i);
    if (--shell->life < 0) RelaunchShell(shell, frame.width, frame.height);
  }
}
