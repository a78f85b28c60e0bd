// The operations through which the window side and the renderer steer the engine.
#include <string_view>

#include "zarerodi/engine/tests/engine_fixture.h"
#include "zarerodi/engine/frame_composition.h"
#include "zarerodi/engine/shell_physics.h"

namespace {

// Frame hook for tests that look only at counters and stop requests, not at pixels.
void Ignore(const FrameView&, void*) {}

// Which stored values turn an effect on; the expected values are what the saver has always
// done: Blur and Air on unless 0, the far view only for exactly 1.
struct SwitchCase {
  std::string_view name;
  Effect effect;
  uint32_t stored;
  bool on;
};
constexpr SwitchCase kSwitchCases[] = {
    {"BlurZero", Effect::Blur, 0, false},  {"BlurOne", Effect::Blur, 1, true},
    {"BlurTwo", Effect::Blur, 2, true},    {"AirZero", Effect::Air, 0, false},
    {"AirHuge", Effect::Air, 0xFFFFFFFF, true}, {"FarZero", Effect::Far, 0, false},
    {"FarOne", Effect::Far, 1, true},      {"FarTwo", Effect::Far, 2, false},
    {"FarHuge", Effect::Far, 0xFFFFFFFF, false},
};

class SettingSwitchTest : public EngineTest, public ::testing::WithParamInterface<SwitchCase> {};

// Checks one stored value along two paths: the answer of SettingTurnsOn and the switch that
// ApplySettings leaves in the state. If the two rules drifted apart, one of the checks would fail.
TEST_P(SettingSwitchTest, DialogAndEngineAgree) {
  const SwitchCase& c = GetParam();
  EngineSettings settings{1, 1, 0, 5, 400, 500, 5};
  // A pointer to member picks the field under test, and the other settings keep ordinary values.
  uint32_t EngineSettings::*field = c.effect == Effect::Blur  ? &EngineSettings::blur
                                    : c.effect == Effect::Air ? &EngineSettings::air
                                                              : &EngineSettings::farView;
  settings.*field = c.stored;
  EXPECT_EQ(SettingTurnsOn(settings, c.effect), c.on);
  ApplySettings(settings);
  const std::atomic<int32_t>& engineSwitch = c.effect == Effect::Blur  ? zarerodisState.blurOn
                                             : c.effect == Effect::Air ? zarerodisState.airOn
                                                                       : zarerodisState.farOn;
  // The switch holds a plain 0 or 1 and not the stored number: a Blur of 2 arrives as 1, a Far of
  // 2 as 0.
  EXPECT_EQ(engineSwitch.load(), c.on ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Stored, SettingSwitchTest, ::testing::ValuesIn(kSwitchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Relies on the fixture's fresh state, in which Air and Blur are on and Far is off, so the first
// toggle of Air returns false.
TEST_F(EngineTest, ToggleEffectReportsTheNewState) {
  EXPECT_FALSE(ToggleEffect(Effect::Air));
  EXPECT_EQ(zarerodisState.airOn, 0);
  EXPECT_TRUE(ToggleEffect(Effect::Air));
  EXPECT_FALSE(ToggleEffect(Effect::Blur));
  EXPECT_EQ(zarerodisState.lightIntensity, 0);
  EXPECT_TRUE(ToggleEffect(Effect::Far));
  EXPECT_EQ(zarerodisState.stepsPerFrame, 8);
  EXPECT_FALSE(ToggleEffect(Effect::Far));
  EXPECT_EQ(zarerodisState.stepsPerFrame, 16);
}

// The fixture's tick stays 0, so a draw depends on the seed alone: 12345 * 16807 = 207482415,
// which below 1000000 gives 482415.
TEST_F(EngineTest, SeededRunsRepeatAndMixedStartsDiffer) {
  SeedRandom(12345);
  const uint32_t first = RandomBelow(1000000);
  SeedRandom(12345);
  EXPECT_EQ(RandomBelow(1000000), first);
  SeedRandom(12345);
  MixIntoRandom(1);
  EXPECT_EQ(zarerodisState.randomState, 12346u);
  // 0xFFFFFFFF + 2 passes 2^32 and leaves 1.
  SeedRandom(0xFFFFFFFF);
  MixIntoRandom(2);  // wraps like the 32-bit sum it stands for
  EXPECT_EQ(zarerodisState.randomState, 1u);
}

TEST_F(EngineTest, FrameCountIsTakenWhole) {
  ApplyCounts(1, 1);
  ResizeFrame(64, 16);
  ASSERT_TRUE(StartAnimation(StandardAllocator()));
  const FrameHooks hooks{Ignore, nullptr, nullptr};
  for (int32_t i = 0; i < 3; ++i) ASSERT_FALSE(RunFrame(hooks));
  // Taking the count also clears it, so the second call returns 0 and the later one sees just the
  // single new frame.
  EXPECT_EQ(TakeFrameCount(), 3u);
  EXPECT_EQ(TakeFrameCount(), 0u);
  ASSERT_FALSE(RunFrame(hooks));
  EXPECT_EQ(TakeFrameCount(), 1u);
}

// The request stays set until it is cleared, and RunFrame answers true to tell its caller to leave
// the loop. After clearing, the same animation carries on without a new StartAnimation.
TEST_F(EngineTest, StopRequestEndsTheLoopUntilCleared) {
  ApplyCounts(1, 1);
  ResizeFrame(64, 16);
  ASSERT_TRUE(StartAnimation(StandardAllocator()));
  const FrameHooks hooks{Ignore, nullptr, nullptr};
  EXPECT_FALSE(StopRequested());
  RequestStop();
  EXPECT_TRUE(StopRequested());
  EXPECT_TRUE(RunFrame(hooks));
  ClearStopRequest();
  EXPECT_FALSE(StopRequested());
  EXPECT_FALSE(RunFrame(hooks));
}

}  // namespace
