// Row bands: how a frame's work is shared among threads.
#pragma once

#include <cstdint>

#include "zarerodi/engine/frame_workers.h"
#include "zarerodi/engine/pass_kernels.h"

// Frames of up to one 4K screen are done on one thread, so that the saver of a laptop or of
// a single monitor does not wake every core.
constexpr int64_t kOneThreadPixels = int64_t{3840} * 2160;

struct RowBand {
  int32_t first;
  int32_t end;
};

// Bands for a frame (hidden columns included) with `threads` threads at hand: one up to
// kOneThreadPixels shown pixels, else one per thread, at most one per row.
int32_t FrameBandCount(int32_t frameWidth, int32_t frameHeight, int32_t threads);

// Band `index` of `bands` bands of nearly equal height over `height` rows, top to bottom.
RowBand FrameBand(int32_t height, int32_t bands, int32_t index);

// The light and smoke of a frame in row bands, run at once by the workers (or in turn without
// them), each band with its own scratch. A band lights its rows but the first and the last,
// which its neighbours' smoke still reads; those are lit once every band is done.
void LightAndSmokeInBands(const LightAndSmokeFrame& frame, int32_t bands, FrameWorkers* workers,
                          uint8_t* scratch, size_t scratchStride);
