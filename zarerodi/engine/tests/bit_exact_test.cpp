// The native and the Windows builds must compute the same animation bit for bit: a run
// from a fixed start is hashed and compared with values from the reference forms.
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "zarerodi/engine/tests/engine_fixture.h"
#include "zarerodi/engine/frame_composition.h"
#include "zarerodi/engine/frame_workers.h"
#include "zarerodi/engine/shell_physics.h"

namespace {

// Each byte is XORed in before the multiply, as in FNV-1a, and the product wraps modulo 2^64, so
// the order of the bytes counts. The state carries over between calls: adding a block in two
// pieces gives the same hash as adding it whole.
struct Fnv {
  uint64_t hash = 1469598103934665603ull;
  void Add(const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < bytes; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
  }
};

// `context` must point to the run's Fnv, as set in RunAndHash. All bytes of every row are hashed,
// including any between the last pixel and the stride.
void HashShown(const FrameView& view, void* context) {
  static_cast<Fnv*>(context)->Add(view.pixels, static_cast<size_t>(view.stride) * view.height);
}

// Starts again at 0 in every run; the first call returns 17, the next 34, so no real clock reaches
// the hash.
uint32_t tickNow = 0;
uint32_t CountingTick() { return tickNow += 17; }

struct RunCase {
  std::string_view name;
  EngineSettings settings;
  uint16_t width, height;
  int32_t frames;
  uint64_t expected;  // from the reference forms on the native build
};
// The settings stand in the order blur, air, far, shells, sparks, life, power. Widths 301 and 255
// are no multiples of 4, so the rounding in ResizeFrame takes part.
constexpr RunCase kRunCases[] = {
    {"DefaultsSmoke", {1, 1, 0, 5, 400, 500, 5}, 320, 240, 40, 0xa76a356d3fab5376ull},
    {"FarView", {1, 1, 1, 7, 300, 100, 10}, 301, 203, 40, 0xfa22476b14583ecaull},
    {"NoSmokeNoAir", {0, 0, 0, 10, 250, 50, 3}, 255, 130, 40, 0xdc56748f986f2ee1ull},
};

class BitExactTest : public EngineTest,
                     public ::testing::WithParamInterface<std::tuple<RunCase, int32_t>> {};

uint64_t RunAndHash(const RunCase& c, FrameWorkers* workers = nullptr) {
  tickNow = 0;
  ApplySettings(c.settings);
  ResizeFrame(c.width, c.height);
  EXPECT_TRUE(StartAnimation(StandardAllocator()));
  Fnv frames;
  FrameHooks hooks{HashShown, nullptr, &frames};
  hooks.workers = workers;
  // The events at frames 10, 20 and 25 fall inside each 40-frame run; frames 25 to 39 follow the
  // reset. Moving one changes the expected hashes.
  for (int32_t frame = 0; frame < c.frames; ++frame) {
    if (frame == 10) RequestLaunchAtPoint(100, 60);
    if (frame == 20) SetLightPoint(30, 40);
    if (frame == 25) ResetShow();
    EXPECT_FALSE(RunFrame(hooks));
  }
  // Goes on from the hash of the frames with every allocated shell record, so a difference that
  // never became a visible pixel still shows.
  Fnv all = frames;
  all.Add(zarerodisState.shells, static_cast<size_t>(zarerodisState.shellsAllocated) *
                                     ShellRecordBytes(zarerodisState.sparksAllocated));
  // Copied into plain 32-bit words, the fields are hashed by value with no padding between them.
  const uint32_t words[] = {zarerodisState.randomState, static_cast<uint32_t>(zarerodisState.lightIntensity),
                            static_cast<uint32_t>(zarerodisState.lightX), static_cast<uint32_t>(zarerodisState.lightY)};
  all.Add(words, sizeof words);
  FinishAnimation();
  return all.hash;
}

TEST_P(BitExactTest, SameHashOnEveryBuildAndForm) {
  const auto& [c, form] = GetParam();
  const PassKernels* kernels = AllKernels()[form];
  if (!kernels->available()) GTEST_SKIP() << kernels->name << " not on this processor";
  UseKernels(kernels);
  SetTickSource(CountingTick);
  const uint64_t hash = RunAndHash(c);
  EXPECT_EQ(hash, c.expected) << std::hex << "0x" << hash;
}

// Lists forms this processor may lack as well, up to the null that ends AllKernels; the tests skip
// those when they run.
std::vector<int32_t> Forms() {
  std::vector<int32_t> forms;
  for (int32_t i = 0; AllKernels()[i]; ++i) forms.push_back(i);
  return forms;
}

// One monitor covering the frame leaves every frame as it was; two change where shells land.
TEST_P(BitExactTest, OneMonitorFramesUnchanged) {
  const auto& [c, form] = GetParam();
  const PassKernels* kernels = AllKernels()[form];
  if (!kernels->available()) GTEST_SKIP() << kernels->name << " not on this processor";
  UseKernels(kernels);
  SetTickSource(CountingTick);
  const MonitorArea whole[] = {{0, 0, c.width, c.height}};
  SetMonitorLayout(whole, 1);
  EXPECT_EQ(RunAndHash(c), c.expected);
  // Position, then size: width 301 gives two areas of 150 columns, at 0 and at 150. The changed
  // hash proves that the layout reaches the animation, so the equality above means something.
  const MonitorArea halves[] = {{0, 0, c.width / 2, c.height}, {c.width / 2, 0, c.width / 2, c.height}};
  SetMonitorLayout(halves, 2);
  EXPECT_NE(RunAndHash(c), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Runs, BitExactTest,
                         ::testing::Combine(::testing::ValuesIn(kRunCases), ::testing::ValuesIn(Forms())),
                         [](const auto& info) {
                           // Test names take only letters, digits and underscores and must differ,
                           // which binds the names of the kernel forms too.
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  AllKernels()[std::get<1>(info.param)]->name;
                         });

// Frames up to one 4K screen stay on one thread with workers at hand: the same hashes, and no
// worker thread is started.
class BitExactThreadsTest
    : public EngineTest,
      public ::testing::WithParamInterface<std::tuple<RunCase, int32_t, int32_t>> {};

TEST_P(BitExactThreadsTest, SameHashWithWorkersAtHand) {
  const auto& [c, form, threads] = GetParam();
  const PassKernels* kernels = AllKernels()[form];
  if (!kernels->available()) GTEST_SKIP() << kernels->name << " not on this processor";
  UseKernels(kernels);
  SetTickSource(CountingTick);
  FrameWorkers workers;
  workers.threads = threads;
  StandardThreads platform;
  workers.platform = &platform;
  const uint64_t hash = RunAndHash(c, &workers);
  EXPECT_EQ(hash, c.expected) << std::hex << "0x" << hash;
  // Read before StopFrameWorkers, so it is the count the run itself left.
  EXPECT_EQ(workers.started, 0);
  // Must come while `platform` still lives: it is declared after `workers` and so destroyed first.
  StopFrameWorkers(&workers);
}

INSTANTIATE_TEST_SUITE_P(Runs, BitExactThreadsTest,
                         ::testing::Combine(::testing::ValuesIn(kRunCases), ::testing::ValuesIn(Forms()),
                                            ::testing::Values(1, 2, 3, 7)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  AllKernels()[std::get<1>(info.param)]->name + "_" +
                                  std::to_string(std::get<2>(info.param)) + "threads";
                         });

}  // namespace
