/*
 * Plots one step's sparks in parts that can run side by side: bands split the frame's rows and
 * runs split each shell's spark indices, so no two bands write the same row and no two runs the
 * same entry. Every FindRunPixels run must finish before PlotFoundBand starts, as a band may need
 * sparks from any run.
 */
#include "zarerodi/engine/band_plot.h"

#include "zarerodi/engine/frame_bands.h"
#include "zarerodi/engine/pass_kernels.h"

void PlotBandReference(const BandPlot& plot, int32_t band) {
  const RowBand rows = FrameBand(plot.frame->height, plot.bands, band);
  const PassKernels& kernels = ActiveKernels();
  for (int32_t i = 0; i < plot.shells; ++i) {
    kernels.plotSparks(ShellSparks(ShellAt(i)), plot.sparks, plot.colors[i], plot.minSpeed,
                       plot.frame->bytes, plot.frame->width, rows.first, rows.end);
  }
}

void FindRunPixels(const BandPlot& plot, uint32_t* pixels, int32_t run) {
  const RowBand sparks = FrameBand(plot.sparks, plot.bands, run);
  const PassKernels& kernels = ActiveKernels();
  for (int32_t i = 0; i < plot.shells; ++i) {
    // Each shell has plot.sparks entries in a row: with 400 sparks and 4 bands, run 1 of shell 2
    // fills entries 900 to 999.
    kernels.pixelOffsets(ShellSparks(ShellAt(i)) + sparks.first, sparks.end - sparks.first,
                         plot.minSpeed, plot.frame->width, plot.frame->height,
                         pixels + static_cast<size_t>(i) * plot.sparks + sparks.first);
  }
}

void PlotFoundBand(const BandPlot& plot, const uint32_t* pixels, int32_t band) {
  const RowBand rows = FrameBand(plot.frame->height, plot.bands, band);
  // Offsets count bytes, three a pixel with no padding between rows: at width 100, rows 10 to 19
  // are offsets 3000 to 5999.
  const uint32_t rowBytes = static_cast<uint32_t>(plot.frame->width) * 3;
  const PassKernels& kernels = ActiveKernels();
  for (int32_t i = 0; i < plot.shells; ++i) {
    kernels.plotOffsets(pixels + static_cast<size_t>(i) * plot.sparks, plot.sparks, plot.colors[i],
                        plot.frame->bytes, static_cast<uint32_t>(rows.first) * rowBytes,
                        static_cast<uint32_t>(rows.end) * rowBytes);
  }
}

size_t FoundPixelBytes(int32_t shells, int32_t sparksPerShell) {
  return static_cast<size_t>(shells) * static_cast<size_t>(sparksPerShell) * sizeof(uint32_t);
}
