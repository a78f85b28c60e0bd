// The plotting of one shared step: each row band plots the sparks that fall in its rows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zarerodi/engine/frame_composition.h"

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

// The fast form of the same plotting, in two runs of `plot.bands` parts: first each run r
// (the same spark indices of every shell) finds the pixel of each of its sparks once, with
// FindRunPixels; then each band, with PlotFoundBand, plots shell by shell the pixels found in
// its rows, reading four bytes a spark instead of the spark. `pixels` holds
// FoundPixelBytes(shells, sparks) bytes; nothing in it need be kept between steps.
void FindRunPixels(const BandPlot& plot, uint32_t* pixels, int32_t run);
void PlotFoundBand(const BandPlot& plot, const uint32_t* pixels, int32_t band);

size_t FoundPixelBytes(int32_t shells, int32_t sparksPerShell);
