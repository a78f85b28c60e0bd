// Spark steps shared with the worker threads, for large frames with many sparks.
#pragma once

#include <cstdint>

#include "zarerodi/engine/frame_composition.h"
#include "zarerodi/engine/frame_workers.h"

// Below this many sparks a step is over sooner than the workers wake for it.
constexpr int64_t kSharedStepSparks = 16384;

// Whether the steps of a frame cut into `bands` bands are shared.
bool StepsShared(int32_t bands, int32_t shells, int32_t sparksPerShell);

// The pixels a shared step plots, and the set where the step finds the next step's pixels
// once it has moved the sparks: two sets of FoundPixelBytes each. `found` says whether `now`
// holds this step's pixels already.
struct StepPixels {
  uint32_t* now;
  uint32_t* next;
  bool found;
};

// One step of every shell in the near view: runs of sparks find their pixels at once (unless
// the step before found them), then each band plots those in its rows shell by shell in array
// order, so where sparks of two shells meet the later shell's colour stays, as on one thread;
// runs of sparks move at once and, when `findNext` and no shell is relaunched after the step,
// find their pixels of the next step while the sparks are still in the caches; the shells
// whose life has run out are relaunched in array order, which keeps the order of the random
// draws.
void SharedStep(const FrameBuffer& frame, int32_t bands, FrameWorkers* workers, StepPixels* pixels,
                bool findNext);
