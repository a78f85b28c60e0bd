// Frames larger than one 4K screen, shared among worker threads: every thread count and every
// form shows the same frames and leaves the same shells as one thread of the reference form.
#include <string>
#include <string_view>
#include <vector>

#include "engine_fixture.h"
#include "zarerodi/engine/frame_bands.h"
#include "zarerodi/engine/frame_composition.h"
#include "zarerodi/engine/frame_workers.h"
#include "zarerodi/engine/shared_steps.h"
#include "zarerodi/engine/shell_physics.h"

namespace {

// FNV-1a over 64-bit words (the frames are large), the tail byte by byte.
struct Hash {
  uint64_t value = 1469598103934665603ull;
  void Add(const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
      uint64_t word;
      std::memcpy(&word, p + i, 8);
      value = (value ^ word) * 1099511628211ull;
    }
    for (; i < bytes; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
};

void HashShown(const FrameView& view, void* context) {
  static_cast<Hash*>(context)->Add(view.pixels, static_cast<size_t>(view.stride) * view.height);
}

uint32_t tick = 0;
uint32_t CountingTick() { return tick += 17; }

// Just above one 4K screen, so that the frame is shared; sparks enough to share the steps
// too, or too few for that.
struct RunCase {
  std::string_view name;
  EngineSettings settings;
};
constexpr RunCase kRunCases[] = {
    {"SharedSteps", {1, 1, 0, 10, 1700, 1000, 10}},
    {"StepsOnOneThread", {1, 1, 0, 5, 400, 500, 5}},
};
constexpr uint16_t kClientWidth = 3844, kClientHeight = 2160;

uint64_t RunAndHash(const RunCase& c, FrameWorkers* workers) {
  tick = 0;
  ResetZarerodisState();
  SetTickSource(CountingTick);
  ApplySettings(c.settings);
  ResizeFrame(kClientWidth, kClientHeight);
  EXPECT_TRUE(StartAnimation(StandardAllocator()));
  Hash hash;
  FrameHooks hooks{HashShown, nullptr, &hash};
  hooks.workers = workers;
  // Clicks, the light point, a reset, both views and both motions along the way.
  for (int32_t frame = 0; frame < 8; ++frame) {
    if (frame == 1) RequestLaunchAtPoint(3000, 1500);
    if (frame == 2) SetLightPoint(600, 2000);
    if (frame == 3) ToggleAir();
    if (frame == 4) ToggleFar();
    if (frame == 5) ResetShow();
    if (frame == 6) ToggleFar();
    EXPECT_FALSE(RunFrame(hooks));
  }
  hash.Add(zarerodisState.shells, static_cast<size_t>(zarerodisState.shellsAllocated) *
                                      ShellRecordBytes(zarerodisState.sparksAllocated));
  const uint32_t words[] = {zarerodisState.randomState, static_cast<uint32_t>(zarerodisState.lightIntensity),
                            static_cast<uint32_t>(zarerodisState.lightX), static_cast<uint32_t>(zarerodisState.lightY)};
  hash.Add(words, sizeof words);
  FinishAnimation();
  return hash.value;
}

class SharedFramesTest : public ::testing::TestWithParam<RunCase> {
 protected:
  void TearDown() override {
    SetTickSource(nullptr);
    UseKernels(nullptr);
  }
};

TEST_P(SharedFramesTest, SameFramesAtEveryThreadCountAndForm) {
  const RunCase& c = GetParam();
  EXPECT_EQ(FrameBandCount(kClientWidth + kHiddenColumns, kClientHeight, 2), 2);
  EXPECT_EQ(StepsShared(2, static_cast<int32_t>(c.settings.shells), static_cast<int32_t>(c.settings.sparks)),
            c.name == "SharedSteps");
  UseKernels(&kReferenceKernels);
  const uint64_t expected = RunAndHash(c, nullptr);
  for (const PassKernels* const* form = AllKernels(); *form; ++form) {
    if (!(*form)->available()) continue;
    UseKernels(*form);
    for (const int32_t threads : {1, 2, 3, 8}) {
      SCOPED_TRACE(::testing::Message() << (*form)->name << " on " << threads << " threads");
      FrameWorkers workers;
      workers.threads = threads;
      workers.platform = StandardThreads();
      EXPECT_EQ(RunAndHash(c, &workers), expected);
      EXPECT_EQ(workers.started, threads - 1);
      StopFrameWorkers(&workers);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, SharedFramesTest, ::testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
