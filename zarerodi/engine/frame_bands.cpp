/*
 * Splits a frame's smoke and light into row bands and runs them through RunShared, then lights the
 * rows at the band edges on the calling thread. Both steps take their rows from FrameBand, so they
 * must use the same band count.
 */
#include "zarerodi/engine/frame_bands.h"

namespace {

struct BandJob {
  const LightAndSmokeFrame* frame;
  int32_t bands;
  uint8_t* scratch;
  size_t scratchStride;
};

void LightAndSmokeBand(void* context, int32_t index) {
  const BandJob& job = *static_cast<const BandJob*>(context);
  const RowBand band = FrameBand(job.frame->height, job.bands, index);
  const int32_t litFirst = job.bands > 1 ? band.first + 1 : band.first;
  const int32_t litEnd = job.bands > 1 ? band.end - 1 : band.end;
  // A one-row band has litEnd below litFirst; the clamp makes that an empty range.
  ActiveKernels().lightAndSmoke(*job.frame, band.first, band.end, litFirst,
                                litEnd > litFirst ? litEnd : litFirst,
                                job.scratch + static_cast<size_t>(index) * job.scratchStride);
}

}  // namespace

int32_t FrameBandCount(int32_t frameWidth, int32_t frameHeight, int32_t threads) {
  const int64_t shown = int64_t{frameWidth - kHiddenColumns} * frameHeight;
  if (shown <= kOneThreadPixels || threads <= 1) return 1;
  const int32_t bands = threads < kMaxFrameThreads ? threads : kMaxFrameThreads;
  return bands < frameHeight ? bands : (frameHeight > 1 ? frameHeight : 1);
}

RowBand FrameBand(int32_t height, int32_t bands, int32_t index) {
  const auto at = [&](int32_t k) {
    // Neighbours share a bound, so no row is lost or doubled: 10 rows in 4 bands split at 0, 2, 5,
    // 7, 10.
    return static_cast<int32_t>(int64_t{height} * k / (bands > 0 ? bands : 1));
  };
  return RowBand{at(index), at(index + 1)};
}

void LightAndSmokeInBands(const LightAndSmokeFrame& frame, int32_t bands, FrameWorkers* workers,
                          uint8_t* scratch, size_t scratchStride) {
  // More bands than rows would leave empty ones, whose edge row below belongs to another band and
  // would be lit twice.
  if (bands > frame.height) bands = frame.height;
  if (bands < 1) return;
  BandJob job{&frame, bands, scratch, scratchStride};
  RunShared(workers, bands, LightAndSmokeBand, &job);
  if (bands == 1) return;
  const PassKernels& kernels = ActiveKernels();
  for (int32_t index = 0; index < bands; ++index) {
    const RowBand band = FrameBand(frame.height, bands, index);
    // The empty smoke range makes this call only light; the bands are done, so the first one's
    // scratch is free.
    kernels.lightAndSmoke(frame, 0, 0, band.first, band.first + 1, scratch);
    if (band.end - 1 > band.first) kernels.lightAndSmoke(frame, 0, 0, band.end - 1, band.end, scratch);
  }
}
