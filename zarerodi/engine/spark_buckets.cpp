/*
 * Draws the sparks of a frame cut into bands of rows, either with each band scanning all sparks,
 * or through buckets filled in one scan. For the buckets, the table from row to band is filled
 * first; then each run of sparks writes the offsets of its visible pixels into its own bucket for
 * each band; then each band draws its bucket from every run. A band must wait until all runs are
 * done, while runs write to separate parts of the block and need not wait for one another.
 */
#include "zarerodi/engine/spark_buckets.h"

#include <cmath>

#include "zarerodi/engine/frame_bands.h"
#include "zarerodi/engine/pass_kernels.h"

namespace {

// The bucket block: where each run's buckets end, shell by shell, then the band of every row,
// then the offsets. Run r's bucket for band b holds up to shells x (sparks of run r) offsets,
// so a run never needs to know how its sparks fall before it writes them.
constexpr size_t kEndsBytes = sizeof(uint32_t) * kMaxFrameThreads * kMaxShells * kMaxFrameThreads;
constexpr size_t kRowBandsAt = kEndsBytes;
// Rounded up to a multiple of 64 from the block's start: 130 would become 192.
constexpr size_t kOffsetsAt = (kRowBandsAt + kMaxClientHeight + 63) / 64 * 64;

// Indexed by run, then shell, then band; the result points at one count for each band.
uint32_t* EndsOf(uint8_t* buckets, int32_t run, int32_t shell) {
  return reinterpret_cast<uint32_t*>(buckets) + (run * kMaxShells + shell) * kMaxFrameThreads;
}
const uint32_t* EndsOf(const uint8_t* buckets, int32_t run, int32_t shell) {
  return reinterpret_cast<const uint32_t*>(buckets) + (run * kMaxShells + shell) * kMaxFrameThreads;
}

// The first offset of run `run`'s bucket for band `band`.
size_t BucketAt(const BandPlot& plot, int32_t run, int32_t band) {
  const RowBand sparks = FrameBand(plot.sparks, plot.bands, run);
  const size_t runSparks = static_cast<size_t>(sparks.end - sparks.first);
  // Earlier runs take shells * bands offsets for each spark before this run's first. With 2
  // shells, 2 bands and run 1 holding sparks 5 to 9, band 1 starts at 2 * (2 * 5 + 1 * 5) = 25 + 5
  // = 30.
  return static_cast<size_t>(plot.shells) *
         (static_cast<size_t>(plot.bands) * static_cast<size_t>(sparks.first) + band * runSparks);
}

void WritePixel(uint8_t* at, uint32_t color) {
  at[0] = static_cast<uint8_t>(color);
  at[1] = static_cast<uint8_t>(color >> 8);
  at[2] = static_cast<uint8_t>(color >> 16);
}

}  // namespace

void PlotBandReference(const BandPlot& plot, int32_t band) {
  const RowBand rows = FrameBand(plot.frame->height, plot.bands, band);
  const PassKernels& kernels = ActiveKernels();
  for (int32_t i = 0; i < plot.shells; ++i) {
    kernels.plotSparks(ShellSparks(ShellAt(i)), plot.sparks, plot.colors[i], plot.minSpeed,
                       plot.frame->bytes, plot.frame->width, rows.first, rows.end);
  }
}

void SortRowsIntoBands(const BandPlot& plot, uint8_t* buckets) {
  uint8_t* rowBands = buckets + kRowBandsAt;
  for (int32_t band = 0; band < plot.bands; ++band) {
    const RowBand rows = FrameBand(plot.frame->height, plot.bands, band);
    for (int32_t row = rows.first; row < rows.end; ++row) rowBands[row] = static_cast<uint8_t>(band);
  }
}

void BucketSparkRun(const BandPlot& plot, uint8_t* buckets, int32_t run) {
  const RowBand sparks = FrameBand(plot.sparks, plot.bands, run);
  const uint8_t* rowBands = buckets + kRowBandsAt;
  uint32_t* offsets = reinterpret_cast<uint32_t*>(buckets + kOffsetsAt);
  uint32_t* start[kMaxFrameThreads];
  uint32_t* next[kMaxFrameThreads];
  for (int32_t b = 0; b < plot.bands; ++b) next[b] = start[b] = offsets + BucketAt(plot, run, b);
  const uint32_t width = static_cast<uint32_t>(plot.frame->width);
  const uint32_t height = static_cast<uint32_t>(plot.frame->height);
  for (int32_t i = 0; i < plot.shells; ++i) {
    const Spark* shell = ShellSparks(ShellAt(i));
    for (int32_t k = sparks.first; k < sparks.end; ++k) {
      const Spark& spark = shell[k];
      if (!(std::fabs(spark.vx) > plot.minSpeed)) continue;
      // Unsigned, so negative and unconvertible values fail the bounds too.
      const uint32_t column = static_cast<uint32_t>(RoundToInt(spark.x));
      const uint32_t row = static_cast<uint32_t>(RoundToInt(spark.y));
      if (row >= height || column >= width) continue;
      *next[rowBands[row]]++ = (row * width + column) * 3;
    }
    // The counts run on from shell to shell, as next is not reset. If a bucket gets 3 offsets from
    // shell 0 and 2 from shell 1, the ends are 3 and 5, and shell 1 owns [3, 5).
    uint32_t* ends = EndsOf(buckets, run, i);
    for (int32_t b = 0; b < plot.bands; ++b) ends[b] = static_cast<uint32_t>(next[b] - start[b]);
  }
}

void PlotBucketedBand(const BandPlot& plot, const uint8_t* buckets, int32_t band) {
  const uint32_t* offsets = reinterpret_cast<const uint32_t*>(buckets + kOffsetsAt);
  uint8_t* frame = plot.frame->bytes;
  for (int32_t i = 0; i < plot.shells; ++i) {
    const uint32_t color = plot.colors[i];
    // All runs of one shell come before the next shell, so where shells meet the later colour
    // stays, as in PlotBandReference.
    for (int32_t run = 0; run < plot.bands; ++run) {
      const uint32_t* bucket = offsets + BucketAt(plot, run, band);
      const uint32_t first = i == 0 ? 0 : EndsOf(buckets, run, i - 1)[band];
      const uint32_t end = EndsOf(buckets, run, i)[band];
      for (uint32_t k = first; k < end; ++k) WritePixel(frame + bucket[k], color);
    }
  }
}

size_t SparkBucketBytes(int32_t shells, int32_t sparksPerShell) {
  // Sized for kMaxFrameThreads bands, so the block fits any smaller number of bands as well.
  const size_t offsets = static_cast<size_t>(shells) * static_cast<size_t>(sparksPerShell) * kMaxFrameThreads;
  return (kOffsetsAt + offsets * sizeof(uint32_t) + 63) / 64 * 64;
}
