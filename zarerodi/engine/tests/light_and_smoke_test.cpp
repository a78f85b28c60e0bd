// The light and smoke of a frame in one sweep, in row bands, on worker threads: every form
// and every band split gives the bits of the two reference passes run one after the other.
#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "zarerodi/engine/tests/engine_fixture.h"
#include "zarerodi/engine/frame_bands.h"
#include "zarerodi/engine/frame_blocks.h"
#include "zarerodi/engine/frame_workers.h"

namespace {

std::vector<const PassKernels*> Forms() {
  std::vector<const PassKernels*> forms;
  for (const PassKernels* const* k = AllKernels(); *k; ++k) {
    if ((*k)->available()) forms.push_back(*k);
  }
  return forms;
}

// Odd and even sizes, rows shorter than a vector, one row, one column, wide rows.
struct SizeCase {
  std::string_view name;
  int32_t width, height;
};
constexpr SizeCase kSizeCases[] = {
    {"OnePixel", 1, 1},   {"ThreeByTwo", 3, 2},   {"OddByOdd", 67, 33},  {"EvenByOdd", 64, 7},
    {"OddByEven", 123, 124}, {"OneRow", 101, 1},  {"OneColumn", 1, 40},  {"Window", 1084, 41},
    {"Wide", 4000, 9},
};

// Light points inside, on the edges and far outside; dark, small, frame-sized and wrapping;
// outside the frame with only the rim of its reach inside (left, below, right).
struct LightCase {
  int32_t x, y, intensity;
};
constexpr LightCase kLightCases[] = {
    {0, 0, 3200},   {5, 3, 6},      {-7, 2, 40},          {30, 1, 1},        {1, 1, 2},
    {0, 0, 0},      {10, 10, 3},    {-400, -300, 3200},   {65535, 20, 4000}, {700, 500, 160000},
    {-3000, 20000, 200000},         {2, 2, -100},         {60, 17, 50},      {2001, 4, 900},
    {-30, 60, 150}, {61, 130, 120}, {140, 40, 260},
};

// The frame with a margin row before and after it, and filler on either side of that.
struct Block {
  Block(int32_t width, int32_t height, uint32_t seed)
      : rowBytes(static_cast<size_t>(width) * 3), bytes(rowBytes * (height + 2) + 2 * kPad) {
    std::mt19937 random(seed);
    for (auto& b : bytes) b = static_cast<uint8_t>(random() % 4 == 0 ? 255 : random());
  }
  uint8_t* Frame() { return bytes.data() + kPad + rowBytes; }
  static constexpr size_t kPad = 64;
  size_t rowBytes;
  std::vector<uint8_t> bytes;
};

// What the frame loop did before the sweep: smoke into the other block, light from the drawn
// frame (near view) or from the smoke (far view) into the drawn one.
void ReferenceFinish(Block& drawn, Block& smoked, const LightAndSmokeFrame& f) {
  const size_t bytes = drawn.rowBytes * f.height;
  SmokeFilterReference(smoked.Frame(), drawn.Frame(), bytes, drawn.rowBytes, f.fade);
  const std::vector<uint8_t> source(f.lightOnSmoke ? smoked.Frame() : drawn.Frame(),
                                    (f.lightOnSmoke ? smoked.Frame() : drawn.Frame()) + bytes);
  AddLightReference(f.lightX, f.lightY, f.intensity, source.data(), drawn.Frame(), f.width,
                    f.height);
}

class LightAndSmokeTest : public ::testing::TestWithParam<std::tuple<const PassKernels*, SizeCase>> {
 protected:
  void TearDown() override { UseKernels(nullptr); }
};

TEST_P(LightAndSmokeTest, BandsGiveTheReferenceBits) {
  const auto& [form, size] = GetParam();
  const size_t scratchStride = BandScratchBytes(size.width * 3);
  std::vector<uint8_t> scratch(scratchStride * kMaxFrameThreads, 0x5A);
  for (const LightCase& light : kLightCases) {
    for (const bool far : {false, true}) {
      const Block drawn(size.width, size.height, 3), smoked(size.width, size.height, 4);
      Block expectedDrawn = drawn, expectedSmoked = smoked;
      LightAndSmokeFrame f{expectedDrawn.Frame(), expectedSmoked.Frame(), size.width, size.height,
                           light.x, light.y, light.intensity, 1, far, false};
      UseKernels(&kReferenceKernels);
      ReferenceFinish(expectedDrawn, expectedSmoked, f);
      UseKernels(form);
      for (const bool stream : {false, true}) {
        for (const int32_t bands : {1, 2, 3, 7, 16}) {
          SCOPED_TRACE(::testing::Message() << light.x << "," << light.y << " at " << light.intensity
                                            << (far ? " far" : " near") << (stream ? " streamed" : "")
                                            << " in " << bands << " bands");
          Block actualDrawn = drawn, actualSmoked = smoked;
          f.drawn = actualDrawn.Frame();
          f.smoked = actualSmoked.Frame();
          f.streamSmoke = stream;
          LightAndSmokeInBands(f, bands, nullptr, scratch.data(), scratchStride);
          // The whole blocks: nothing is written outside the frames.
          ASSERT_EQ(actualDrawn.bytes, expectedDrawn.bytes);
          ASSERT_EQ(actualSmoked.bytes, expectedSmoked.bytes);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryForm, LightAndSmokeTest, ::testing::Combine(::testing::ValuesIn(Forms()), ::testing::ValuesIn(kSizeCases)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param)->name) + "_" + std::string(std::get<1>(info.param).name);
    });

// Bands on worker threads at once: the same bits as one thread, whatever the thread count.
TEST(LightAndSmokeThreads, SameBitsAtEveryThreadCount) {
  constexpr int32_t kWidth = 1501, kHeight = 203;
  const size_t scratchStride = BandScratchBytes(kWidth * 3);
  std::vector<uint8_t> scratch(scratchStride * kMaxFrameThreads);
  const Block drawn(kWidth, kHeight, 8), smoked(kWidth, kHeight, 9);
  for (const bool far : {false, true}) {
    Block oneDrawn = drawn, oneSmoked = smoked;
    LightAndSmokeFrame f{oneDrawn.Frame(), oneSmoked.Frame(), kWidth, kHeight, 700, 90, 1400, 1, far, true};
    LightAndSmokeInBands(f, 1, nullptr, scratch.data(), scratchStride);
    for (const int32_t threads : {2, 3, 4, 8, 16}) {
      SCOPED_TRACE(::testing::Message() << threads << " threads" << (far ? ", far" : ""));
      FrameWorkers workers;
      workers.threads = threads;
      StandardThreads platform;
      workers.platform = &platform;
      const StoppedAtEnd stop{workers};
      for (int32_t run = 0; run < 3; ++run) {
        Block sharedDrawn = drawn, sharedSmoked = smoked;
        f.drawn = sharedDrawn.Frame();
        f.smoked = sharedSmoked.Frame();
        LightAndSmokeInBands(f, threads, &workers, scratch.data(), scratchStride);
        ASSERT_EQ(sharedDrawn.bytes, oneDrawn.bytes);
        ASSERT_EQ(sharedSmoked.bytes, oneSmoked.bytes);
      }
      EXPECT_EQ(workers.started, threads - 1);
    }
  }
}

// One band up to one 4K screen (3840 shown columns and the 64 hidden ones), then one a thread.
struct BandCountCase {
  std::string_view name;
  int32_t frameWidth, frameHeight, threads, bands;
};
constexpr BandCountCase kBandCountCases[] = {
    {"FullHd", 1984, 1080, 8, 1},
    {"Exactly4k", 3904, 2160, 8, 1},
    {"JustAbove4k", 3908, 2160, 8, 8},
    {"Above4kOneThread", 3908, 2160, 1, 1},
    {"ThreeMonitors", 11584, 2160, 4, 4},
    {"EightK", 7744, 4320, 3, 3},
    {"MoreThreadsThanBands", 16448, 4096, 40, kMaxFrameThreads},
    {"NoThreads", 11584, 2160, 0, 1},
};

class BandCountTest : public ::testing::TestWithParam<BandCountCase> {};

TEST_P(BandCountTest, OneThreadUpToOne4kScreen) {
  const BandCountCase& c = GetParam();
  EXPECT_EQ(FrameBandCount(c.frameWidth, c.frameHeight, c.threads), c.bands);
}

INSTANTIATE_TEST_SUITE_P(Frames, BandCountTest, ::testing::ValuesIn(kBandCountCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameBandTest, BandsCoverEveryRowOnceInOrder) {
  for (const int32_t height : {1, 2, 7, 1080, 2161}) {
    for (int32_t bands = 1; bands <= kMaxFrameThreads && bands <= height; ++bands) {
      int32_t next = 0, least = height, most = 0;
      for (int32_t i = 0; i < bands; ++i) {
        const RowBand band = FrameBand(height, bands, i);
        EXPECT_EQ(band.first, next) << height << " rows, band " << i << " of " << bands;
        next = band.end;
        least = std::min(least, band.end - band.first);
        most = std::max(most, band.end - band.first);
      }
      EXPECT_EQ(next, height);
      EXPECT_GE(least, 1);
      EXPECT_LE(most - least, 1);
    }
  }
}

}  // namespace
