/*
 * Shares a frame's light and smoke among row bands, then lights the bands' edge rows on the
 * calling thread once RunShared has returned. The edges come last because smoke at a band's border
 * reads the neighbour's rows, which must not be lit yet.
 */
#include "zarerodi/engine/frame_bands.h"

namespace {

// Each band smokes its rows and lights those inside it; the rows at the band edges wait
// until every band's smoke has read them.
class LightAndSmokeBands final : public SharedWork {
 public:
  LightAndSmokeBands(const LightAndSmokeFrame& frame, int32_t bands, uint8_t* scratch,
                     size_t scratchStride)
      : frame_(frame), bands_(bands), scratch_(scratch), scratchStride_(scratchStride) {}
  void RunPart(int32_t index) const override {
    const RowBand band = FrameBand(frame_.height, bands_, index);
    // A band of one row, say row 5, gives 6 and 5 here; the call below turns that into the empty
    // range 6 to 6.
    const int32_t litFirst = bands_ > 1 ? band.first + 1 : band.first;
    const int32_t litEnd = bands_ > 1 ? band.end - 1 : band.end;
    ActiveKernels().lightAndSmoke(frame_, band.first, band.end, litFirst,
                                  litEnd > litFirst ? litEnd : litFirst,
                                  scratch_ + static_cast<size_t>(index) * scratchStride_);
  }

 private:
  const LightAndSmokeFrame& frame_;
  int32_t bands_;
  uint8_t* scratch_;
  size_t scratchStride_;
};

}  // namespace

int32_t FrameBandCount(int32_t frameWidth, int32_t frameHeight, int32_t threads) {
  const int64_t shown = int64_t{frameWidth - kHiddenColumns} * frameHeight;
  if (shown <= kOneThreadPixels || threads <= 1) return 1;
  const int32_t bands = threads < kMaxFrameThreads ? threads : kMaxFrameThreads;
  return bands < frameHeight ? bands : (frameHeight > 1 ? frameHeight : 1);
}

RowBand FrameBand(int32_t height, int32_t bands, int32_t index) {
  // Neighbouring bands take their common edge from the same formula, so no row is missed or
  // doubled: 10 rows in 3 bands split at 0, 3, 6 and 10.
  const auto at = [&](int32_t k) {
    return static_cast<int32_t>(int64_t{height} * k / (bands > 0 ? bands : 1));
  };
  return RowBand{at(index), at(index + 1)};
}

void LightAndSmokeInBands(const LightAndSmokeFrame& frame, int32_t bands, FrameWorkers* workers,
                          uint8_t* scratch, size_t scratchStride) {
  // With no more bands than rows, no band is empty; an empty one would light the next band's first
  // row a second time below.
  if (bands > frame.height) bands = frame.height;
  if (bands < 1) return;
  RunShared(workers, bands, LightAndSmokeBands(frame, bands, scratch, scratchStride));
  if (bands == 1) return;
  const PassKernels& kernels = ActiveKernels();
  for (int32_t index = 0; index < bands; ++index) {
    const RowBand band = FrameBand(frame.height, bands, index);
    kernels.lightAndSmoke(frame, 0, 0, band.first, band.first + 1, scratch);
    if (band.end - 1 > band.first) kernels.lightAndSmoke(frame, 0, 0, band.end - 1, band.end, scratch);
  }
}
