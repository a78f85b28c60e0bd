#include <cmath>
#include <cstdlib>
#include <set>
#include <string_view>
#include <vector>

#include "zarerodi/engine/tests/engine_fixture.h"
#include "zarerodi/engine/frame_composition.h"
#include "zarerodi/engine/shell_physics.h"

namespace {

// What the show hook saw.
struct Shown {
  int32_t frames = 0;
  const uint8_t* pixels = nullptr;
  FrameView last{};
  std::vector<uint8_t> copy;
  int32_t pauses = 0;
  bool stopInPause = false;
};

void Record(const FrameView& view, void* context) {
  Shown& shown = *static_cast<Shown*>(context);
  ++shown.frames;
  shown.pixels = view.pixels;
  shown.last = view;
  shown.copy.assign(view.pixels, view.pixels + static_cast<size_t>(view.stride) * view.height);
}

void CountPause(void* context) {
  Shown& shown = *static_cast<Shown*>(context);
  ++shown.pauses;
  if (shown.stopInPause) RequestStop();
}

class FrameLoopTest : public EngineTest {
 protected:
  FrameHooks Hooks() { return FrameHooks{Record, CountPause, &shown}; }
  Shown shown;
};

size_t CountLit(const uint8_t* bytes, size_t count) {
  size_t lit = 0;
  for (size_t b = 0; b < count; b += 3) lit += (bytes[b] | bytes[b + 1] | bytes[b + 2]) != 0;
  return lit;
}

// Zero-filled shells: the first step moves each to life -1 and relaunches it at once, so
// every life is 4294967295 mod 500 = 295 plus 1 to 20 times 500.
TEST_F(FrameLoopTest, FirstStepLaunchesEveryShell) {
  Start(10, 3, 400, 300);
  ToggleBlur();  // show the drawn sparks alone
  zarerodisState.stepsPerFrame = 1;
  ASSERT_FALSE(RunFrame(Hooks()));
  for (int32_t i = 0; i < 10; ++i) {
    const int32_t life = ShellAt(i)->life;
    EXPECT_EQ((life - 295) % 500, 0) << i << ": " << life;
    EXPECT_GE(life, 795);
    EXPECT_LE(life, 10295);
    EXPECT_NE(ShellAt(i)->drag, 0.0f);
  }
  EXPECT_EQ(CountLit(shown.copy.data(), shown.copy.size()), 0u);  // drawn before the launch
}

// The first frame relaunches every shell in its first step and shows the later 15 steps;
// with one still spark the frame holds those 15 positions.
TEST_F(FrameLoopTest, FirstFrameShowsFifteenPositions) {
  // A start whose single spark is fast enough to give every position its own pixel.
  for (uint32_t seed = 1;; ++seed) {
    ResetZarerodisState();
    zarerodisState.maxPower = 10;
    Start(1, 1, 400, 300);
    ToggleBlur();
    ToggleAir();
    SeedRandom(seed);
    ASSERT_FALSE(RunFrame(Hooks()));
    const Spark& s = ShellSparks(ShellAt(0))[0];
    if (std::fabs(s.vx) > 1.5f && std::fabs(s.vx) < 8.0f) break;
    FinishAnimation();
    ASSERT_LT(seed, 1000u);
  }
  const Spark& s = ShellSparks(ShellAt(0))[0];
  // Positions 0 to 14 after the launch were drawn; the spark now stands at position 15.
  size_t onFrame = 0;
  for (int32_t j = 0; j < 15; ++j) {
    const double column = std::nearbyint(double{s.x} - double{s.vx} * (15 - j));
    const double row = std::nearbyint(double{s.y} - double{s.vy} * (15 - j));
    onFrame += column >= 0 && column < zarerodisState.frameWidth && row >= 0 && row < 300;
  }
  EXPECT_EQ(CountLit(shown.copy.data(), shown.copy.size()), onFrame);
}

// The three frame modes: what is shown and what the draw buffer holds afterwards.
struct ModeCase {
  std::string_view name;
  bool blur;
  bool far;
  int32_t positions;  // of a spark on this frame
  bool showsFirstBlock;  // the block the steps drew into (lit in place where there is light)
  bool drawBufferClearedAfter;
};
constexpr ModeCase kModeCases[] = {
    {"SharpWithSmoke", true, false, 16, true, false},
    {"FarView", true, true, 8, true, false},
    {"NoSmoke", false, false, 16, true, true},
    {"NoSmokeFar", false, true, 8, true, true},
};

class FrameModeTest : public FrameLoopTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(FrameModeTest, FinishesAsTheSwitchesSay) {
  const ModeCase& c = GetParam();
  Start(1, 1, 400, 300);
  ToggleAir();
  if (!c.blur) ToggleBlur();
  if (c.far) ToggleFar();
  Shell* shell = ShellAt(0);
  shell->life = 1000;
  ShellSparks(shell)[0] = Spark{100.0f, 3.0f, 150.0f, 0.0f};
  zarerodisState.lightIntensity = 0;
  const uint8_t* drawBefore = zarerodisState.drawBuffer;
  ASSERT_FALSE(RunFrame(Hooks()));
  ASSERT_EQ(shown.frames, 1);
  EXPECT_EQ(shown.pixels == drawBefore, c.showsFirstBlock);
  EXPECT_EQ(ShellAt(0)->life, 1000 - c.positions);
  const int32_t w = zarerodisState.frameWidth;
  const size_t frameBytes = static_cast<size_t>(w) * 300 * 3;
  if (!(c.blur && c.far)) {
    // Sharp sparks: exactly the positions, one pixel each, on the spark's row.
    EXPECT_EQ(CountLit(shown.copy.data(), frameBytes), static_cast<size_t>(c.positions));
    EXPECT_NE(shown.copy[(150 * w + 100) * 3], 0);
  } else {
    // The far view shows the positions already smeared: nothing at full strength.
    EXPECT_GT(CountLit(shown.copy.data(), frameBytes), static_cast<size_t>(c.positions));
  }
  const size_t leftInDraw = CountLit(zarerodisState.drawBuffer, frameBytes);
  if (c.drawBufferClearedAfter) EXPECT_EQ(leftInDraw, 0u);
  else EXPECT_GT(leftInDraw, 0u);  // smoke for the next frame
  EXPECT_EQ(zarerodisState.frameCount, 1u);
  EXPECT_EQ(shown.pauses, 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, FrameModeTest, ::testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameLoopTest, StopDuringStepsShowsNothing) {
  Start(2, 5);
  // The first step relaunches both shells and so draws; stop from inside those draws.
  SetTickSource([] { RequestStop(); return 0u; });
  EXPECT_TRUE(RunFrame(Hooks()));
  EXPECT_EQ(shown.frames, 0);
  EXPECT_EQ(zarerodisState.frameCount, 0u);
}

TEST_F(FrameLoopTest, StopDuringPauseEndsAfterThatFrame) {
  Start(2, 5);
  shown.stopInPause = true;
  EXPECT_TRUE(RunFrame(Hooks()));
  EXPECT_EQ(shown.frames, 1);
  EXPECT_EQ(shown.pauses, 1);
}

TEST_F(FrameLoopTest, StopSeenBeforeShowingWithoutSmoke) {
  Start(2, 5);
  ToggleBlur();
  RequestStop();
  EXPECT_TRUE(RunFrame(Hooks()));
  EXPECT_EQ(shown.frames, 0);
}

TEST_F(FrameLoopTest, HeaderIsEmptyUntilFirstResize) {
  ApplyCounts(1, 1);
  ASSERT_TRUE(StartAnimation(StandardAllocator()));
  ASSERT_FALSE(RunFrame(Hooks()));
  EXPECT_EQ(shown.last.width, 123);
  EXPECT_EQ(shown.last.header.biWidth, 0);
  EXPECT_EQ(shown.last.header.biHeight, 0);
  ResizeFrame(640, 480);
  ASSERT_FALSE(RunFrame(Hooks()));
  EXPECT_EQ(shown.last.header.biSize, 40u);
  EXPECT_EQ(shown.last.header.biWidth, 704);
  EXPECT_EQ(shown.last.header.biHeight, -480);
  EXPECT_EQ(shown.last.header.biPlanes, 1);
  EXPECT_EQ(shown.last.header.biBitCount, 24);
}

// Clicks from the window thread are launched by the animation thread at its next step.
TEST_F(FrameLoopTest, ClickIsLaunchedAtTheNextStep) {
  Start(3, 4, 400, 300);
  ASSERT_FALSE(RunFrame(Hooks()));
  const int32_t lifeBefore = ShellAt(2)->life;
  RequestLaunchAtPoint(77, 66);
  EXPECT_EQ(zarerodisState.clickShell, 0);  // nothing happens on the window thread
  EXPECT_EQ(ShellAt(2)->life, lifeBefore);
  ASSERT_FALSE(RunFrame(Hooks()));
  EXPECT_EQ(zarerodisState.clickShell, 2);
  // Launched before the frame's first move (keeping the old remainder), then moved 16 times.
  EXPECT_EQ((ShellAt(2)->life + 16) % 500, lifeBefore % 500);
  const Spark& s = ShellSparks(ShellAt(2))[0];
  EXPECT_NEAR(s.x, 77.0f, 16 * 5.0f + 1);
}

TEST_F(FrameLoopTest, ClicksQueueInOrder) {
  Start(5, 2, 400, 300);
  for (int32_t i = 0; i < 3; ++i) RequestLaunchAtPoint(10 * i, 20);
  ToggleAir();
  for (int32_t i = 0; i < 5; ++i) ShellAt(i)->life = 5000;
  zarerodisState.stepsPerFrame = 1;
  ASSERT_FALSE(RunFrame(Hooks()));
  EXPECT_EQ(zarerodisState.clickShell, 2);
  constexpr float kColumns[] = {0, 0, 20, 10, 0};  // shells 4, 3, 2 took clicks 0, 1, 2
  for (int32_t i = 2; i < 5; ++i) {
    const Spark& s = ShellSparks(ShellAt(i))[0];
    EXPECT_FLOAT_EQ(s.x - s.vx, kColumns[i]) << i;
  }
}

// Settings stored by other means must not crash or hang the engine.
struct SettingsCase {
  std::string_view name;
  EngineSettings settings;
  int32_t shells, sparks, life, power;
};
constexpr SettingsCase kSettingsCases[] = {
    {"Defaults", {1, 1, 0, 5, 400, 500, 5}, 5, 400, 500, 5},
    {"LifeZero", {1, 1, 0, 5, 400, 0, 5}, 5, 400, 50, 5},
    {"ShellsZero", {1, 1, 0, 0, 400, 500, 5}, 1, 400, 500, 5},
    {"SparksFourBillion", {1, 1, 0, 5, 4000000000u, 500, 5}, 5, 10000, 500, 5},
    {"PowerZero", {1, 1, 0, 5, 400, 500, 0}, 5, 400, 500, 1},
    {"AllHuge", {7, 7, 7, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}, 10, 10000, 1000, 10},
};

class SettingsTest : public FrameLoopTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsTest, AreBroughtIntoRangeAndRun) {
  const SettingsCase& c = GetParam();
  ApplySettings(c.settings);
  EXPECT_EQ(zarerodisState.shellCount, c.shells);
  EXPECT_EQ(zarerodisState.sparksPerShell, c.sparks);
  EXPECT_EQ(zarerodisState.maxLife, c.life);
  EXPECT_EQ(zarerodisState.maxPower, c.power);
  ResizeFrame(320, 200);
  ASSERT_TRUE(StartAnimation(StandardAllocator()));
  for (int32_t frame = 0; frame < 3; ++frame) ASSERT_FALSE(RunFrame(Hooks()));
  EXPECT_EQ(shown.frames, 3);
}

INSTANTIATE_TEST_SUITE_P(Guards, SettingsTest, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameLoopTest, SwitchSettingsFollowTheDialog) {
  ApplySettings(EngineSettings{0, 0, 1, 5, 400, 500, 5});
  EXPECT_EQ(zarerodisState.blurOn, 0);
  EXPECT_EQ(zarerodisState.lightIntensity, 0);
  EXPECT_EQ(zarerodisState.airOn, 0);
  EXPECT_EQ(zarerodisState.farOn, 1);
  EXPECT_EQ(zarerodisState.stepsPerFrame, 8);
  ApplySettings(EngineSettings{1, 1, 2, 5, 400, 500, 5});  // Far 2 is not "on"
  EXPECT_EQ(zarerodisState.farOn, 0);
  EXPECT_EQ(zarerodisState.stepsPerFrame, 16);
}

TEST_F(FrameLoopTest, LifeSettingIsGuardedWhileRunning) {
  Start(2, 3);
  zarerodisState.maxLife = 0;  // written around the guard
  zarerodisState.maxPower = -4;
  ASSERT_FALSE(RunFrame(Hooks()));
  EXPECT_GE(ShellAt(0)->life, 0);
  SetMaxLife(100);
  EXPECT_EQ(zarerodisState.maxLife, 100);
}

// An allocator that fences every block with guard bytes and records the sizes asked for.
struct FencedHeap {
  static constexpr size_t kFence = 64;
  std::vector<size_t> sizes;
  int32_t live = 0;
  int32_t failAfter = -1;  // allocations left before the next one fails; -1: never
  bool fencesIntact = true;
};

void* FencedAllocate(size_t bytes, void* context) {
  FencedHeap& heap = *static_cast<FencedHeap*>(context);
  if (heap.failAfter == 0) return nullptr;
  if (heap.failAfter > 0) --heap.failAfter;
  auto* raw = static_cast<uint8_t*>(std::malloc(bytes + 2 * FencedHeap::kFence + sizeof(size_t)));
  std::memcpy(raw, &bytes, sizeof bytes);
  uint8_t* block = raw + sizeof(size_t) + FencedHeap::kFence;
  std::memset(block - FencedHeap::kFence, 0xA5, FencedHeap::kFence);
  std::memset(block, 0, bytes);
  std::memset(block + bytes, 0xA5, FencedHeap::kFence);
  heap.sizes.push_back(bytes);
  ++heap.live;
  return block;
}

void FencedRelease(void* p, void* context) {
  FencedHeap& heap = *static_cast<FencedHeap*>(context);
  auto* block = static_cast<uint8_t*>(p);
  uint8_t* raw = block - FencedHeap::kFence - sizeof(size_t);
  size_t bytes;
  std::memcpy(&bytes, raw, sizeof bytes);
  for (size_t i = 0; i < FencedHeap::kFence; ++i) {
    if (block[-1 - static_cast<ptrdiff_t>(i)] != 0xA5 || block[bytes + i] != 0xA5) heap.fencesIntact = false;
  }
  --heap.live;
  std::free(raw);
}

// Large screens: the blocks hold the whole frame and its margins, nothing is written
// outside them, and they are taken once, not per frame.
struct LargeCase {
  std::string_view name;
  uint16_t width, height;
};
constexpr LargeCase kLargeCases[] = {
    {"Client1280x1024", 1280, 1024},
    {"Client1920x1080", 1920, 1080},
    {"Client3840x2160", 3840, 2160},
    {"Client7680x4320", 7680, 4320},
    {"ThreeMonitors11520x2160", 11520, 2160},
    {"AreaBound16384x4096", 16384, 4096},
};

class LargeFrameTest : public FrameLoopTest, public ::testing::WithParamInterface<LargeCase> {};

TEST_P(LargeFrameTest, BlocksHoldTheFrame) {
  const LargeCase& c = GetParam();
  FencedHeap heap;
  ResizeFrame(c.width, c.height);
  ApplyCounts(3, 50);
  ASSERT_TRUE(StartAnimation(BlockAllocator{FencedAllocate, FencedRelease, &heap}));
  const size_t taken = heap.sizes.size();
  zarerodisState.lightIntensity = 20000;
  for (int32_t frame = 0; frame < 2; ++frame) ASSERT_FALSE(RunFrame(Hooks()));
  ToggleFar();
  ASSERT_FALSE(RunFrame(Hooks()));
  ResetShow();
  EXPECT_EQ(heap.sizes.size(), taken);
  const size_t rowBytes = (static_cast<size_t>(c.width) + 64) * 3;
  EXPECT_GE(heap.sizes[1], rowBytes * (c.height + 2u));
  EXPECT_EQ(shown.last.width, c.width + 64);
  EXPECT_EQ(shown.last.height, c.height);
  FinishAnimation();
  EXPECT_EQ(heap.live, 0);
  EXPECT_TRUE(heap.fencesIntact);
}

INSTANTIATE_TEST_SUITE_P(Screens, LargeFrameTest, ::testing::ValuesIn(kLargeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A window that grows while running: the animation thread grows its blocks at its next
// frame, keeping room to spare, and the picture is never written past them.
TEST_F(FrameLoopTest, WindowGrowingWhileRunning) {
  FencedHeap heap;
  ResizeFrame(640, 480);
  ASSERT_TRUE(StartAnimation(BlockAllocator{FencedAllocate, FencedRelease, &heap}));
  ASSERT_FALSE(RunFrame(Hooks()));
  for (uint16_t w = 641; w <= 700; ++w) {
    ResizeFrame(w, static_cast<uint16_t>(w * 3 / 4));
    ASSERT_FALSE(RunFrame(Hooks()));
    ASSERT_EQ(shown.last.width, (w & ~3) + 64);
  }
  // Shells and the first three blocks, then one growth for the height and one for the width.
  EXPECT_LE(heap.sizes.size(), 1u + 3u + 3u * 2u);
  FinishAnimation();
  EXPECT_TRUE(heap.fencesIntact);
  EXPECT_EQ(heap.live, 0);
}

// When memory runs out the frame is cut to the blocks it has, and nothing crashes.
TEST_F(FrameLoopTest, GrowthRefusedKeepsOldBlocks) {
  FencedHeap heap;
  ResizeFrame(320, 200);
  ASSERT_TRUE(StartAnimation(BlockAllocator{FencedAllocate, FencedRelease, &heap}));
  heap.failAfter = 1;  // the next growth gets one block, then nothing
  ResizeFrame(1920, 1080);
  ASSERT_FALSE(RunFrame(Hooks()));
  EXPECT_EQ(shown.last.width, 384);
  EXPECT_EQ(shown.last.height, 200);
  // The refused size is not asked for again on every frame.
  const size_t asked = heap.sizes.size();
  heap.failAfter = -1;
  ASSERT_FALSE(RunFrame(Hooks()));
  EXPECT_EQ(heap.sizes.size(), asked);
  ResizeFrame(1280, 720);
  ASSERT_FALSE(RunFrame(Hooks()));
  EXPECT_EQ(shown.last.width, 1344);
  FinishAnimation();
  EXPECT_EQ(heap.live, 0);
  EXPECT_TRUE(heap.fencesIntact);
}

// From a wide, low window to a narrow, tall one near the area bound: room to spare in both
// directions would pass the largest frame, so the blocks take just what the frame needs and
// keep what of the old picture fits.
TEST_F(FrameLoopTest, GrowthNearTheAreaBoundTakesNoHeadroom) {
  FencedHeap heap;
  ResizeFrame(16384, 100);
  ASSERT_TRUE(StartAnimation(BlockAllocator{FencedAllocate, FencedRelease, &heap}));
  ASSERT_FALSE(RunFrame(Hooks()));
  ResizeFrame(4000, 16384);
  ASSERT_FALSE(RunFrame(Hooks()));
  EXPECT_EQ(shown.last.width, 4064);
  EXPECT_EQ(shown.last.height, 16384);
  const size_t frameBytes = size_t{4064} * 3 * (16384 + 2);
  // The show block: the frame's rows and margins, and a cache line's room to start on one.
  EXPECT_EQ(heap.sizes[heap.sizes.size() - 2], frameBytes + 64);
  FinishAnimation();
  EXPECT_EQ(heap.live, 0);
  EXPECT_TRUE(heap.fencesIntact);
}

// Blocks that start at a given distance into a page, as allocators may hand them out.
struct PagedHeap {
  uintptr_t offset;
  std::vector<void*> taken;
};

void* PagedAllocate(size_t bytes, void* context) {
  PagedHeap& heap = *static_cast<PagedHeap*>(context);
  void* raw = std::calloc(1, bytes + 2 * 4096);
  heap.taken.push_back(raw);
  const uintptr_t page = (reinterpret_cast<uintptr_t>(raw) + 4095) / 4096 * 4096;
  return reinterpret_cast<void*>(page + heap.offset);
}

void PagedRelease(void*, void*) {}

uintptr_t PageDistance(const uint8_t* from, const uint8_t* to) {
  return (reinterpret_cast<uintptr_t>(to) - reinterpret_cast<uintptr_t>(from)) % 4096;
}

bool OnACacheLine(const uint8_t* frame) { return reinterpret_cast<uintptr_t>(frame) % 64 == 0; }

// The two frames lie half a page apart and start on cache lines whatever the allocator's
// addresses, both ways round as they swap each frame, and again once the blocks grow.
TEST_F(FrameLoopTest, FramesLieHalfAPageApart) {
  for (const uintptr_t offset : {0u, 16u, 32u, 64u, 2048u, 2080u, 4032u, 4088u}) {
    SCOPED_TRACE(offset);
    PagedHeap heap{offset, {}};
    ResizeFrame(640, 480);
    ASSERT_TRUE(StartAnimation(BlockAllocator{PagedAllocate, PagedRelease, &heap}));
    EXPECT_EQ(PageDistance(zarerodisState.drawBuffer, zarerodisState.showBuffer), 2048u);
    EXPECT_TRUE(OnACacheLine(zarerodisState.drawBuffer) && OnACacheLine(zarerodisState.showBuffer));
    ASSERT_FALSE(RunFrame(Hooks()));
    EXPECT_EQ(PageDistance(zarerodisState.drawBuffer, zarerodisState.showBuffer), 2048u);
    EXPECT_TRUE(OnACacheLine(zarerodisState.drawBuffer) && OnACacheLine(zarerodisState.showBuffer));
    ResizeFrame(1920, 1080);
    ASSERT_FALSE(RunFrame(Hooks()));
    EXPECT_EQ(PageDistance(zarerodisState.drawBuffer, zarerodisState.showBuffer), 2048u);
    EXPECT_TRUE(OnACacheLine(zarerodisState.drawBuffer) && OnACacheLine(zarerodisState.showBuffer));
    FinishAnimation();
    for (void* raw : heap.taken) std::free(raw);
  }
}

TEST_F(FrameLoopTest, StartRefusedWithoutMemory) {
  FencedHeap heap;
  heap.failAfter = 2;  // shells and one frame block
  EXPECT_FALSE(StartAnimation(BlockAllocator{FencedAllocate, FencedRelease, &heap}));
  EXPECT_EQ(heap.live, 0);
  EXPECT_TRUE(RunFrame(Hooks()));  // nothing to run
}

}  // namespace
