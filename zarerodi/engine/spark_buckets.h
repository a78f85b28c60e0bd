// The plotting of one shared step: every spark's pixel, plotted by the row band it falls in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zarerodi/engine/frame_composition.h"
#include "zarerodi/engine/frame_workers.h"

// What one step plots: shells 0 to shells - 1 in that order, each in its own colour.
struct BandPlot {
  const FrameBuffer* frame;
  int32_t bands;
  int32_t shells;
  int32_t sparks;  // per shell
  const uint32_t* colors;
  float minSpeed;
};

// The plain form: band `band` walks every spark of every shell in shell order and plots those
// in its rows. A later shell's colour stays where two shells meet, as on one thread.
void PlotBandReference(const BandPlot& plot, int32_t band);

// The fast form of the same plotting: SortRowsIntoBands once, then two runs of `plot.bands`
// parts each: BucketSparkRun(r) writes the byte offset of every visible pixel of run r (the same spark
// indices of every shell) into the bucket of its band, shell by shell; then
// PlotBucketedBand(b) writes band b's buckets, shell by shell, so each pixel ends in the
// colour the plain form gives it. `buckets` holds SparkBucketBytes(shells, sparks) bytes,
// 64-byte aligned; nothing in it need be kept between steps.
void SortRowsIntoBands(const BandPlot& plot, uint8_t* buckets);
void BucketSparkRun(const BandPlot& plot, uint8_t* buckets, int32_t run);
void PlotBucketedBand(const BandPlot& plot, const uint8_t* buckets, int32_t band);

// Room for the buckets of kMaxFrameThreads bands, whole cache lines.
size_t SparkBucketBytes(int32_t shells, int32_t sparksPerShell);
