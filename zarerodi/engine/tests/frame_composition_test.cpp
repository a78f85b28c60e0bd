/*
 * Checks the passes that make up a frame one at a time: plotting, colours, smoke, light with its
 * decay, and the frame size. Plotting and light run on a TestFrame, a small picture with margin
 * rows, while the smoke tests use the engine's own draw and show blocks after Start. The expected
 * numbers are written out in case tables or in the tests, so a change in rounding shows at once.
 * All tests work through the global zarerodisState, which the fixture resets before each, so none
 * relies on another having run.
 */
#include <cmath>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "zarerodi/engine/tests/engine_fixture.h"
#include "zarerodi/engine/frame_composition.h"
#include "zarerodi/engine/shell_physics.h"

namespace {

using FrameCompositionTest = EngineTest;

// A frame with its margin rows, for passes tested on their own.
struct TestFrame {
  // Holds one margin row above and one below the frame, filled like the rest: 16 x 8 takes 10 rows
  // of 48 bytes.
  TestFrame(int32_t w, int32_t h, uint8_t fill = 0)
      : width(w), height(h), bytes(static_cast<size_t>(w) * 3 * (h + 2), fill) {}
  uint8_t* Frame() { return bytes.data() + static_cast<size_t>(width) * 3; }
  // No bounds check: in a frame 16 wide, At(2, 5, 0) is byte (2 * 16 + 5) * 3 = 111 from Frame().
  uint8_t& At(int32_t row, int32_t column, int32_t channel) {
    return Frame()[(static_cast<size_t>(row) * width + column) * 3 + channel];
  }
  // Points into `bytes`, so the view is good only while this TestFrame lives.
  FrameBuffer View() { return FrameBuffer{width, height, width * 3, Frame()}; }
  int32_t width;
  int32_t height;
  std::vector<uint8_t> bytes;
};

// Plotting limits: rounding to nearest-even and the unsigned bounds test, in a 16 x 8 frame.
struct PlotCase {
  std::string_view name;
  float x, vx, y;
  int32_t row, column;  // -1: nothing drawn
};
// Given as a bit pattern because the cases below test the limit to the last bit: the value itself
// is not drawn, the next float above it is. Must stay above kPlotCases, which is filled from it at
// run time.
const float kThreshold = FloatBits(0x3A27C5AC);
// Halves go to the even neighbour: 2.5 to 2, 3.5 to 4, 4.5 to 4. -0.4 rounds to 0 and is drawn;
// -0.6 rounds to -1, which as an unsigned number is far beyond the width. -3.0e9 does not fit an
// int32_t and NaN has no integer value, yet both must be refused.
const PlotCase kPlotCases[] = {
    {"MinusPoint4ToColumn0", -0.4f, 1.0f, 3.0f, 3, 0},
    {"MinusPoint6NotDrawn", -0.6f, 1.0f, 3.0f, -1, -1},
    {"TwoPoint5ToColumn2", 2.5f, 1.0f, 3.0f, 3, 2},
    {"ThreePoint5ToColumn4", 3.5f, 1.0f, 3.0f, 3, 4},
    {"RowHalfUpToEven", 5.0f, 1.0f, 4.5f, 4, 5},
    {"RowAtHeightNotDrawn", 5.0f, 1.0f, 8.0f, -1, -1},
    {"RowMinusOneNotDrawn", 5.0f, 1.0f, -1.0f, -1, -1},
    {"ColumnAtWidthNotDrawn", 16.0f, 1.0f, 2.0f, -1, -1},
    {"LastColumnDrawn", 15.4f, 1.0f, 7.4f, 7, 15},
    {"SpeedAtThresholdNotDrawn", 5.0f, kThreshold, 2.0f, -1, -1},
    {"NegativeSpeedAtThresholdNotDrawn", 5.0f, -kThreshold, 2.0f, -1, -1},
    {"SpeedJustAboveThresholdDrawn", 5.0f, std::nextafter(kThreshold, 1.0f), 2.0f, 2, 5},
    {"ZeroSpeedNotDrawn", 5.0f, 0.0f, 2.0f, -1, -1},
    {"FarOutsideNotDrawn", -3.0e9f, 1.0f, 2.0f, -1, -1},
    {"NanNotDrawn", std::nanf(""), 1.0f, 2.0f, -1, -1},
};

class PlotTest : public EngineTest, public ::testing::WithParamInterface<PlotCase> {};

TEST_P(PlotTest, DrawsOnlyInsideAndFastEnough) {
  const PlotCase& c = GetParam();
  Start(1, 1);
  // Set after Start, so the case's values are the ones drawn. The bounds that count are those of
  // the 16 x 8 view, not of the engine's larger frame.
  ShellSparks(ShellAt(0))[0] = Spark{c.x, c.vx, c.y, 0};
  TestFrame frame(16, 8);
  DrawShell(ShellAt(0), 1, 1, frame.View());
  int32_t lit = 0;
  for (int32_t row = 0; row < 8; ++row) {
    for (int32_t column = 0; column < 16; ++column) {
      // Channel 0 is enough to find a lit pixel, because shell number 1 has 0xFF in its low byte.
      if (frame.At(row, column, 0) == 0) continue;
      ++lit;
      EXPECT_EQ(row, c.row);
      EXPECT_EQ(column, c.column);
    }
  }
  EXPECT_EQ(lit, c.row < 0 ? 0 : 1);
  // 48 bytes are the margin row above, where a spark wrongly plotted in row -1 would land.
  for (size_t b = 0; b < 48; ++b) EXPECT_EQ(frame.bytes[b], 0) << "margin before";
}

INSTANTIATE_TEST_SUITE_P(Limits, PlotTest, ::testing::ValuesIn(kPlotCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Colours near: shell number n takes entry n - 1, so array index 0 of 5 shells takes entry 4.
TEST_F(FrameCompositionTest, NearColoursByShellNumber) {
  Start(5, 4, 64, 8);
  constexpr uint32_t kExpected[] = {0x00AAD580, 0x0040B070, 0x00E6C080, 0x00F08030, 0x00E0A0FF};
  TestFrame frame(128, 8);
  for (int32_t i = 0; i < 5; ++i) {
    // Each shell gets its own column in row 1, so no colour covers another.
    ShellSparks(ShellAt(i))[0] = Spark{static_cast<float>(i), 1.0f, 1.0f, 0};
    DrawShell(ShellAt(i), 4, 5 - i, frame.View());
  }
  for (int32_t i = 0; i < 5; ++i) {
    // Channel 0 is the low byte: 0x00E0A0FF is stored as FF, A0, E0.
    const uint32_t color = frame.At(1, i, 0) | frame.At(1, i, 1) << 8 | frame.At(1, i, 2) << 16;
    EXPECT_EQ(color, kExpected[i]) << i;
  }
}

// Shells 6 to 10 get colours of their own, none equal to the first five.
TEST_F(FrameCompositionTest, ShellsBeyondFiveHaveDistinctColours) {
  // The set drops duplicates, and the mask keeps just the three bytes a pixel holds, so colours
  // differing only in the top byte count as equal.
  std::set<uint32_t> colours;
  for (int32_t n = 1; n <= 10; ++n) colours.insert(ShellColor(n) & 0xFFFFFF);
  EXPECT_EQ(colours.size(), 10u);
}

// Far view: word n - 1 of the first shell's fields from spark 1 on.
TEST_F(FrameCompositionTest, FarColoursReadTheFirstShellsSparks) {
  Start(10, 3);
  ToggleFar();
  Spark* first = ShellSparks(ShellAt(0));
  // Word 1 is x of spark 1 and word 5 is x of spark 2. None of the patterns is a NaN, so they
  // survive being copied as floats.
  first[1] = Spark{FloatBits(0x11223344), FloatBits(0x55667788), FloatBits(0x99AABBCC), FloatBits(0x0DDEEFF0)};
  first[2] = Spark{FloatBits(0x01020304), FloatBits(0x05060708), FloatBits(0x090A0B0C), FloatBits(0x0D0E0F10)};
  constexpr uint32_t kWords[] = {0x11223344, 0x55667788, 0x99AABBCC, 0x0DDEEFF0,
                                 0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10};
  for (int32_t n = 1; n <= 8; ++n) EXPECT_EQ(ShellColor(n), kWords[n - 1]) << n;
  // Words past the last spark: the near colour stays.
  ToggleFar();
  // With 3 sparks per shell, sparks 1 and 2 hold 8 words, so shell number 9 has none to read.
  const uint32_t nearNine = ShellColor(9);
  ToggleFar();
  EXPECT_EQ(ShellColor(9), nearNine);
  EXPECT_EQ(zarerodisState.stepsPerFrame, 8);
}

// The frame loop's smoke alone: the blocks change places, then the draw block takes the smoke.
void SmokeFrame(int32_t width, int32_t height) {
  ZarerodisState& s = zarerodisState;
  // The swap comes first: the frame just drawn becomes the show block and the source, and the
  // older block is overwritten.
  std::swap(s.drawBuffer, s.showBuffer);
  SmokeOnly(ActiveKernels(), s.drawBuffer, s.showBuffer, width, height, s.smokeFade);
}

// Smoke: a lone 255 spreads 62 to its four neighbours; all 255 becomes 254 inside.
TEST_F(FrameCompositionTest, SmokeSpreadsALoneByte) {
  Start(1, 1, 0, 9);  // frame 64 x 9
  const int32_t w = zarerodisState.frameWidth;
  std::memset(zarerodisState.drawBuffer, 0, static_cast<size_t>(w) * 9 * 3);
  const uint8_t* drawn = zarerodisState.drawBuffer;
  // One channel of one pixel only, so the checks also show that smoke stays within its channel.
  zarerodisState.drawBuffer[(4 * w + 10) * 3 + 1] = 255;
  SmokeFrame(w, 9);
  EXPECT_EQ(zarerodisState.showBuffer, drawn);
  const uint8_t* d = zarerodisState.drawBuffer;
  auto at = [&](int32_t row, int32_t column) { return d[(row * w + column) * 3 + 1]; };
  // The byte itself has no part in its average: its four neighbours are 0, and the fade must not
  // take 0 below 0. Each neighbour gets 255 / 4 = 63, less 1.
  EXPECT_EQ(at(4, 10), 0);
  EXPECT_EQ(at(4, 9), 62);
  EXPECT_EQ(at(4, 11), 62);
  EXPECT_EQ(at(3, 10), 62);
  EXPECT_EQ(at(5, 10), 62);
  EXPECT_EQ(at(3, 9), 0);
  EXPECT_EQ(d[(4 * w + 10) * 3 + 0], 0);
}

TEST_F(FrameCompositionTest, SmokeOfAllWhiteFadesByOne) {
  Start(1, 1, 100, 6);  // frame 164 x 6, margins zero
  const int32_t w = zarerodisState.frameWidth;
  std::memset(zarerodisState.drawBuffer, 255, static_cast<size_t>(w) * 6 * 3);
  SmokeFrame(w, 6);
  const uint8_t* d = zarerodisState.drawBuffer;
  // Rows 1 to 4 in full, first and last columns included: (4 * 255) / 4 - 1 = 254.
  for (int32_t b = w * 3; b < w * 5 * 3; ++b) ASSERT_EQ(d[b], 254) << b;
  // The first and last rows see a black margin above and below: (3 * 255) / 4 - 1.
  EXPECT_EQ(d[w * 3 / 2], 190);
  EXPECT_EQ(d[w * 6 * 3 - w * 3 / 2], 190);
}

// Light examples: intensity 3200 gives 255, 81, 16 at distances 0, 400, 800;
// intensity 6 gives 255, 50, 20, 8, 3 for d² = 0..4 (values from the model).
struct LightCase {
  std::string_view name;
  int32_t intensity;
  int32_t dx, dy;
  uint8_t level;
};
// The cases fit a reach of half the intensity, rounded down: 1600 for 3200, 3 for 6, and 0 for 1,
// where even the centre is dark. No case has d² = 3, as no two whole squares add up to it.
constexpr LightCase kLightCases[] = {
    {"At3200Centre", 3200, 0, 0, 255},   {"At3200Distance400", 3200, 400, 0, 81},
    {"At3200Distance800", 3200, 0, 800, 16}, {"At3200Radius", 3200, 1600, 0, 0},
    {"At6D0", 6, 0, 0, 255},  {"At6D1", 6, 1, 0, 50},  {"At6D2", 6, 1, 1, 20},
    {"At6D4", 6, 2, 0, 3}, {"At6Outside", 6, 4, 0, 0},
    {"RadiusZeroIsDark", 1, 0, 0, 0},
};

class LightTest : public EngineTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(LightTest, BrightnessFallsWithDistance) {
  const LightCase& c = GetParam();
  // Blocks sit at even rows and columns; put the light so the block at (1000, 1000) is
  // c.dx, c.dy away from it.
  const int32_t w = 2000, h = 1800;
  // The source is black, so the target shows the light's level alone. No case expects 7, so the
  // first form's zeros must have been written.
  TestFrame source(w, h, 0), target(w, h, 7);
  std::vector<uint8_t> scratch(LightScratchBytes(w));
  for (const PassKernels* const* k = AllKernels(); *k; ++k) {
    if (!(*k)->available()) continue;
    SCOPED_TRACE((*k)->name);
    UseKernels(*k);
    // The light may lie outside the frame: dx = 1600 puts it at column -600.
    LightOnly(**k, 1000 - c.dx, 1000 - c.dy, c.intensity, source.Frame(), target.Frame(), w, h,
              scratch.data());
    // All four pixels of the 2 x 2 block, in all channels, share one level.
    for (int32_t row = 1000; row < 1002; ++row)
      for (int32_t column = 1000; column < 1002; ++column)
        for (int32_t channel = 0; channel < 3; ++channel) EXPECT_EQ(target.At(row, column, channel), c.level);
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, LightTest, ::testing::ValuesIn(kLightCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The odd size 9 x 5 leaves half blocks at the right and bottom edges. The centre would be 250 +
// 255 and stops at 255; the two corners, 4 columns and 2 rows away, are out of reach and must
// still be copied.
TEST_F(FrameCompositionTest, LightSaturatesAndCopiesEverything) {
  TestFrame source(9, 5, 250), target(9, 5, 0);
  std::vector<uint8_t> scratch(LightScratchBytes(9));
  LightOnly(ActiveKernels(), 4, 2, 6, source.Frame(), target.Frame(), 9, 5, scratch.data());
  EXPECT_EQ(target.At(2, 4, 0), 255);
  EXPECT_EQ(target.At(0, 0, 0), 250);
  EXPECT_EQ(target.At(4, 8, 2), 250);
}

// Decay: 3200, 2944, 2708, 2491, ... reaches 6 after 73 frames and stays there.
TEST_F(FrameCompositionTest, LightDecaysToSix) {
  // The values match 92 percent of the one before, rounded down: 2944 * 0.92 = 2708.48. From 6
  // that would give 5, so staying at 6 tests a lower limit and not the rounding.
  zarerodisState.lightIntensity = 3200;
  constexpr int32_t kFirst[] = {2944, 2708, 2491};
  for (int32_t expected : kFirst) {
    DecayLight();
    EXPECT_EQ(zarerodisState.lightIntensity, expected);
  }
  // Starts at 4 because the loop above has already made three steps.
  for (int32_t frame = 4; frame <= 72; ++frame) DecayLight();
  EXPECT_EQ(zarerodisState.lightIntensity, 7);
  DecayLight();
  EXPECT_EQ(zarerodisState.lightIntensity, 6);
  for (int32_t frame = 0; frame < 100; ++frame) DecayLight();
  EXPECT_EQ(zarerodisState.lightIntensity, 6);
  // Values at or below the limit are left alone, so a light that is out at 0 is not raised to 6.
  for (int32_t small = 0; small <= 6; ++small) {
    zarerodisState.lightIntensity = small;
    DecayLight();
    EXPECT_EQ(zarerodisState.lightIntensity, small);
  }
}

// Resize: width rounded down to 4 plus the 64 hidden columns; sizes past the largest
// supported virtual screen are cut to it, and past the area bound the rows are.
struct ResizeCase {
  std::string_view name;
  uint16_t clientWidth, clientHeight;
  int32_t frameWidth, frameHeight;
};
// 1023 becomes 1020 + 64 = 1084, and 3 becomes 0 + 64. The cut rows fit a bound of 16384 * 4096 =
// 67108864 client pixels: at width 8000 that leaves 8388 whole rows, while 4000 x 16384 stays
// below it.
constexpr ResizeCase kResizeCases[] = {
    {"Client1023x768", 1023, 768, 1084, 768},
    {"Client1920x1080", 1920, 1080, 1984, 1080},
    {"Client7680x4320", 7680, 4320, 7744, 4320},
    {"ThreeMonitors11520x2160", 11520, 2160, 11584, 2160},
    {"FiveStacked1920x5400", 1920, 5400, 1984, 5400},
    {"Client16384x4096", 16384, 4096, 16448, 4096},
    {"Width16384RowsBounded", 16384, 16384, 16448, 4096},
    {"Height16384Narrow", 4000, 16384, 4064, 16384},
    {"Height16384RowsBounded", 8000, 16384, 8064, 8388},
    {"ClientTooLarge", 65535, 65535, 16448, 4096},
    {"Client3x1", 3, 1, 64, 1},
};

class ResizeTest : public EngineTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizeTest, SetsFrameAndHeader) {
  const ResizeCase& c = GetParam();
  ResizeFrame(c.clientWidth, c.clientHeight);
  EXPECT_EQ(zarerodisState.frameWidth, c.frameWidth);
  EXPECT_EQ(zarerodisState.frameHeight, c.frameHeight);
  EXPECT_EQ(zarerodisState.frameHeaderWidth, c.frameWidth);
  // A negative height in a Windows bitmap header means that rows are stored from the top down.
  EXPECT_EQ(zarerodisState.frameHeaderHeight, -c.frameHeight);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResizeTest, ::testing::ValuesIn(kResizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameCompositionTest, SwitchesFromTheWindowSide) {
  // Not zero beforehand, so that the 0 after ToggleBlur shows the switch puts the light out.
  zarerodisState.lightIntensity = 500;
  ToggleBlur();
  EXPECT_EQ(zarerodisState.blurOn, 0);
  EXPECT_EQ(zarerodisState.lightIntensity, 0);
  ToggleFar();
  EXPECT_EQ(zarerodisState.farOn, 1);
  EXPECT_EQ(zarerodisState.stepsPerFrame, 8);
  ToggleFar();
  EXPECT_EQ(zarerodisState.stepsPerFrame, 16);
  // Blur is still off here, and the light point is taken all the same.
  SetLightPoint(12, 34);
  EXPECT_EQ(zarerodisState.lightIntensity, 2400);
  EXPECT_EQ(zarerodisState.lightX, 12);
  EXPECT_EQ(zarerodisState.lightY, 34);
}

}  // namespace
