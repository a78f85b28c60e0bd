// The plotting of a shared step: pixels found once and plotted by band give every band the
// bytes of the plain form, in which every band walks every spark, in every kernel form.
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "zarerodi/engine/tests/engine_fixture.h"
#include "zarerodi/engine/band_plot.h"
#include "zarerodi/engine/frame_bands.h"
#include "zarerodi/engine/frame_composition.h"

namespace {

// Band counts that divide the height, that do not, one row per band, and the most threads.
struct BandCase {
  std::string_view name;
  uint16_t clientWidth, clientHeight;
  int32_t shells, sparks, bands;
};
constexpr BandCase kBandCases[] = {
    {"OneBand", 200, 60, 3, 97, 1},
    {"TwoBands", 200, 60, 4, 130, 2},
    {"ThreeBandsOddHeight", 136, 61, 5, 211, 3},
    {"SevenBands", 300, 100, 10, 64, 7},
    {"OneRowEach", 40, 16, 6, 45, 16},
    {"MoreRunsThanSparks", 80, 50, 2, 5, 8},
};

class BandPlotTest : public EngineTest, public ::testing::WithParamInterface<BandCase> {};

// Sparks of every shell on the rows either side of each band edge and on one shared pixel
// per edge (so that shells overwrite each other there), others all over and outside the
// frame, some too slow to be shown.
void PlaceSparks(const BandCase& c, int32_t width, int32_t height) {
  std::mt19937 random(static_cast<uint32_t>(c.bands * 131 + c.shells));
  std::uniform_real_distribution<float> across(-4.0f, width + 4.0f), down(-4.0f, height + 4.0f);
  for (int32_t i = 0; i < c.shells; ++i) {
    Spark* sparks = ShellSparks(ShellAt(i));
    for (int32_t k = 0; k < c.sparks; ++k) {
      Spark& s = sparks[k];
      s = Spark{across(random), random() % 6 == 0 ? 0.0f : 1.0f, down(random), 0.0f};
      const RowBand band = FrameBand(height, c.bands, static_cast<int32_t>(random() % c.bands));
      switch (k % 4) {
        case 0: s.y = static_cast<float>(band.first) - 0.5f + static_cast<float>(random() % 2); break;
        case 1: s.y = static_cast<float>(band.end) - 0.5f - static_cast<float>(random() % 2); break;
        case 2: s.x = 70.0f; s.y = static_cast<float>(band.first); break;
        default: break;
      }
    }
  }
}

TEST_P(BandPlotTest, FoundPixelsPlotAsEveryBandWalkingEverySpark) {
  const BandCase& c = GetParam();
  Start(c.shells, c.sparks, c.clientWidth, c.clientHeight);
  const int32_t width = zarerodisState.frameWidth, height = zarerodisState.frameHeight;
  PlaceSparks(c, width, height);
  uint32_t colors[kMaxShells];
  for (int32_t i = 0; i < c.shells; ++i) colors[i] = ShellColors[i % kShellColorCount] ^ static_cast<uint32_t>(i);
  const size_t bytes = static_cast<size_t>(width) * 3 * height;
  std::vector<uint8_t> expected(bytes, 0x22);
  const FrameBuffer plain{width, height, width * 3, expected.data()};
  UseKernels(&kReferenceKernels);
  const BandPlot reference{&plain, c.bands, c.shells, c.sparks, colors, zarerodisState.minVisibleSpeed};
  for (int32_t band = 0; band < c.bands; ++band) PlotBandReference(reference, band);
  for (const PassKernels* const* form = AllKernels(); *form; ++form) {
    if (!(*form)->available()) continue;
    UseKernels(*form);
    std::vector<uint8_t> actual(bytes, 0x22);
    const FrameBuffer frame{width, height, width * 3, actual.data()};
    const BandPlot plot{&frame, c.bands, c.shells, c.sparks, colors, zarerodisState.minVisibleSpeed};
    // Bands plotted in reverse order: each touches only its own rows.
    for (int32_t run = 0; run < c.bands; ++run) FindRunPixels(plot, zarerodisState.foundPixels, run);
    for (int32_t band = c.bands - 1; band >= 0; --band) PlotFoundBand(plot, zarerodisState.foundPixels, band);
    EXPECT_EQ(actual, expected) << (*form)->name;
    std::vector<uint8_t> walked(bytes, 0x22);
    const FrameBuffer walkedFrame{width, height, width * 3, walked.data()};
    const BandPlot walk{&walkedFrame, c.bands, c.shells, c.sparks, colors, zarerodisState.minVisibleSpeed};
    for (int32_t band = 0; band < c.bands; ++band) PlotBandReference(walk, band);
    EXPECT_EQ(walked, expected) << (*form)->name << " walking";
  }
  // The later shell's colour stays on the pixel the shells share.
  const RowBand first = FrameBand(height, c.bands, 0);
  if (c.sparks > 2 && first.first < height) {
    const uint8_t* pixel = expected.data() + (static_cast<size_t>(first.first) * width + 70) * 3;
    bool someShellThere = false;
    for (int32_t i = c.shells - 1; i >= 0 && !someShellThere; --i) {
      const Spark* sparks = ShellSparks(ShellAt(i));
      for (int32_t k = 2; k < c.sparks; k += 4) {
        if (sparks[k].y == static_cast<float>(first.first) && sparks[k].vx != 0.0f) {
          EXPECT_EQ(pixel[0], static_cast<uint8_t>(colors[i]));
          EXPECT_EQ(pixel[2], static_cast<uint8_t>(colors[i] >> 16));
          someShellThere = true;
          break;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bands, BandPlotTest, ::testing::ValuesIn(kBandCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
