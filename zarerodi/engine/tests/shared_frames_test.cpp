// Frames larger than one 4K screen, shared among worker threads: every thread count and every
// form shows the same frames and leaves the same shells as one thread of the reference form.
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "zarerodi/engine/tests/engine_fixture.h"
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

// Just above one 4K screen, so that the frame is shared, with sparks enough to share the steps
// too or too few for that; an odd height that no band count divides; and exactly one 4K
// screen, which stays on one thread.
struct RunCase {
  std::string_view name;
  EngineSettings settings;
  uint16_t clientWidth, clientHeight;
  bool shared;
};
constexpr RunCase kRunCases[] = {
    {"SharedSteps", {1, 1, 0, 10, 1700, 1000, 10}, 3844, 2160, true},
    {"StepsOnOneThread", {1, 1, 0, 5, 400, 500, 5}, 3844, 2160, true},
    {"OddHeight", {1, 1, 0, 7, 2500, 700, 8}, 3903, 2161, true},
    {"Exactly4k", {1, 1, 0, 5, 400, 500, 5}, 3840, 2160, false},
};

// Each launch queues the next click while the queue is empty, up to clicksLeft clicks: one
// click is taken at each step from the first one on, after the step before found its pixels.
int32_t clicksLeft = 0;
uint32_t ClickingTick() {
  const PendingClicks& queue = zarerodisState.clicks;
  if (clicksLeft > 0 && queue.written.load() == queue.taken.load()) {
    --clicksLeft;
    RequestLaunchAtPoint(400 + 230 * clicksLeft, 300 + 110 * clicksLeft);
  }
  return CountingTick();
}

uint64_t RunAndHash(const RunCase& c, FrameWorkers* workers, TickSource ticks = CountingTick) {
  tick = 0;
  clicksLeft = 12;
  ResetZarerodisState();
  SetTickSource(ticks);
  ApplySettings(c.settings);
  ResizeFrame(c.clientWidth, c.clientHeight);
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
  const int32_t frameWidth = (c.clientWidth & ~3) + kHiddenColumns;
  EXPECT_EQ(FrameBandCount(frameWidth, c.clientHeight, 2), c.shared ? 2 : 1);
  EXPECT_EQ(StepsShared(FrameBandCount(frameWidth, c.clientHeight, 2), static_cast<int32_t>(c.settings.shells),
                        static_cast<int32_t>(c.settings.sparks)),
            c.name != "StepsOnOneThread" && c.shared);
  UseKernels(&kReferenceKernels);
  const uint64_t expected = RunAndHash(c, nullptr);
  for (const PassKernels* const* form = AllKernels(); *form; ++form) {
    if (!(*form)->available()) continue;
    UseKernels(*form);
    // A frame that is not shared needs one count to show that it stays on one thread.
    const std::vector<int32_t> counts = c.shared ? std::vector<int32_t>{1, 2, 3, 7, 8} : std::vector<int32_t>{7};
    for (const int32_t threads : counts) {
      SCOPED_TRACE(::testing::Message() << (*form)->name << " on " << threads << " threads");
      FrameWorkers workers;
      workers.threads = threads;
      StandardThreads platform;
      workers.platform = &platform;
      EXPECT_EQ(RunAndHash(c, &workers), expected);
      EXPECT_EQ(workers.started, c.shared ? threads - 1 : 0);
      StopFrameWorkers(&workers);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, SharedFramesTest, ::testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Bursts on screen whose lives run out at different steps of the first two frames: the step
// before a shell is relaunched cannot find its next pixels, as the relaunch moves its sparks.
uint64_t RelaunchAndHash(FrameWorkers* workers) {
  tick = 0;
  ResetZarerodisState();
  SetTickSource(CountingTick);
  ApplySettings(kRunCases[0].settings);
  ResizeFrame(kRunCases[0].clientWidth, kRunCases[0].clientHeight);
  EXPECT_TRUE(StartAnimation(StandardAllocator()));
  for (int32_t i = 0; i < zarerodisState.shellsAllocated; ++i) {
    LaunchShell(ShellAt(i), 400 + 300 * i, 1000);
    ShellAt(i)->life = 3 + 3 * i;
  }
  Hash hash;
  FrameHooks hooks{HashShown, nullptr, &hash};
  hooks.workers = workers;
  for (int32_t frame = 0; frame < 3; ++frame) EXPECT_FALSE(RunFrame(hooks));
  hash.Add(zarerodisState.shells, static_cast<size_t>(zarerodisState.shellsAllocated) *
                                      ShellRecordBytes(zarerodisState.sparksAllocated));
  FinishAnimation();
  return hash.value;
}

// Every form on 2 and 4 threads gives the hash that one thread of the reference form gives.
template <typename Run>
void ExpectSameAsOneReferenceThread(Run run) {
  UseKernels(&kReferenceKernels);
  const uint64_t expected = run(nullptr);
  for (const PassKernels* const* form = AllKernels(); *form; ++form) {
    if (!(*form)->available()) continue;
    UseKernels(*form);
    for (const int32_t threads : {2, 4}) {
      SCOPED_TRACE(::testing::Message() << (*form)->name << " on " << threads << " threads");
      FrameWorkers workers;
      workers.threads = threads;
      StandardThreads platform;
      workers.platform = &platform;
      EXPECT_EQ(run(&workers), expected);
      StopFrameWorkers(&workers);
    }
  }
  SetTickSource(nullptr);
  UseKernels(nullptr);
}

TEST(SharedFramesWithRelaunches, ShellRelaunchedBetweenSharedSteps) {
  ExpectSameAsOneReferenceThread(RelaunchAndHash);
}

// A click taken between two shared steps launches sparks whose pixels the step before had
// already found: the step finds them again.
TEST(SharedFramesWithClicks, ClickTakenAtEachStep) {
  ExpectSameAsOneReferenceThread([](FrameWorkers* workers) {
    const uint64_t hash = RunAndHash(kRunCases[0], workers, ClickingTick);
    EXPECT_EQ(clicksLeft, 0);
    return hash;
  });
}

// Threads started through a count, so that a test sees every start.
class CountedThreads final : public ThreadPlatform {
 public:
  bool StartWorker(FrameWorkers* workers) override {
    starts.fetch_add(1, std::memory_order_relaxed);
    return standard_.StartWorker(workers);
  }
  void JoinWorkers(FrameWorkers* workers) override { standard_.JoinWorkers(workers); }
  std::atomic<int32_t> starts{0};

 private:
  StandardThreads standard_;
};

void CountShown(const FrameView&, void* context) {
  static_cast<std::atomic<int32_t>*>(context)->fetch_add(1, std::memory_order_relaxed);
}

// Polls until `shown` has grown by `more` frames; false after a few seconds.
bool WaitForFrames(const std::atomic<int32_t>& shown, int32_t more) {
  const int32_t target = shown.load(std::memory_order_relaxed) + more;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (shown.load(std::memory_order_relaxed) < target) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The window side changes the frame's size across one 4K screen and the effects while an
// animation thread shares its frames, then stops it: the thread ends within the deadline,
// its workers were started once for all those frames, and they end with it.
TEST(SharedFramesWhileRunning, ResizedToggledAndStopped) {
  ResetZarerodisState();
  ApplySettings(EngineSettings{1, 1, 0, 10, 1700, 1000, 10});
  ResizeFrame(4000, 2160);
  ASSERT_TRUE(StartAnimation(StandardAllocator()));
  CountedThreads counted;
  FrameWorkers workers;
  workers.threads = 4;
  workers.platform = &counted;
  std::atomic<int32_t> shown{0};
  std::promise<void> ended;
  std::future<void> end = ended.get_future();
  std::thread animation([&] {
    FrameHooks hooks{CountShown, nullptr, &shown};
    hooks.workers = &workers;
    while (!RunFrame(hooks)) {
    }
    StopFrameWorkers(&workers);
    ended.set_value();
  });
  bool framesCame = WaitForFrames(shown, 2);
  ResizeFrame(1920, 1080);
  framesCame = framesCame && WaitForFrames(shown, 2);
  ResizeFrame(5000, 2001);
  ToggleFar();
  framesCame = framesCame && WaitForFrames(shown, 2);
  ToggleAir();
  ToggleFar();
  ToggleBlur();
  framesCame = framesCame && WaitForFrames(shown, 2);
  ToggleBlur();
  ResizeFrame(3840, 2160);
  framesCame = framesCame && WaitForFrames(shown, 2);
  ResizeFrame(7000, 2100);
  framesCame = framesCame && WaitForFrames(shown, 2);
  RequestStop();
  const bool stopped = end.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  if (!stopped) {
    // A thread that hangs cannot be joined: leave it to the end of the process.
    animation.detach();
    FAIL() << "the animation thread did not end";
  }
  animation.join();
  EXPECT_TRUE(framesCame);
  EXPECT_EQ(counted.starts.load(), 3);
  EXPECT_EQ(workers.started, 0);
  FinishAnimation();
  ClearStopRequest();
}

}  // namespace
