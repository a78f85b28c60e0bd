#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string_view>
#include <vector>

#include "zarerodi/engine/tests/engine_fixture.h"
#include "zarerodi/engine/shell_physics.h"

namespace {

using ShellPhysicsTest = EngineTest;

// Expected draws: an independent model of the Schrage step (64-bit integers, reduced
// modulo 2^32) started from the initial state with a tick of 0.
struct DrawCase {
  std::string_view name;
  uint32_t bound;
  uint32_t expected[6];
};
// The later rows are the Raw row reduced by the bound: 805690188 gives 188 below 1000 and 2 below
// 7. A bound of 1 leaves only 0, and a bound of 0 must give the same instead of dividing by zero.
constexpr DrawCase kDrawCases[] = {
    // The largest bound leaves every draw below it unchanged.
    {"Raw", 0xFFFFFFFFu, {805690188, 1350595381, 554419677, 199967006, 33562287, 1440642095}},
    {"Below1000", 1000, {188, 381, 677, 6, 287, 95}},
    {"Below7", 7, {2, 2, 0, 1, 3, 4}},
    {"BelowOneIsZero", 1, {0, 0, 0, 0, 0, 0}},
    {"BoundZeroIsTakenAsOne", 0, {0, 0, 0, 0, 0, 0}},
};

class RandomDrawTest : public EngineTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(RandomDrawTest, FollowsTheMinimalStandardStep) {
  const DrawCase& c = GetParam();
  for (uint32_t expected : c.expected) EXPECT_EQ(RandomBelow(c.bound), expected);
}

INSTANTIATE_TEST_SUITE_P(Draws, RandomDrawTest, ::testing::ValuesIn(kDrawCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellPhysicsTest, TickIsMixedIntoEveryDraw) {
  static uint32_t calls;
  // The counter is static because a lambda used as a plain function pointer cannot capture; it is
  // set to 0 here because a static keeps its value if the test runs again in the same process.
  calls = 0;
  SetTickSource([] { return ++calls * 1000u; });
  RandomBelow(10);
  RandomBelow(10);
  EXPECT_EQ(calls, 2u);
  // With tick 1000 added to the initial state, the first draw differs from the tick-0 one.
  ResetZarerodisState();
  // The reset restores the random state but leaves the tick source installed, so the next draw
  // sees tick 1000 on top of the initial state.
  calls = 0;
  EXPECT_NE(RandomBelow(0xFFFFFFFFu), 805690188u);
}

// Draw order: life, drag, power, then a and b for each spark from the last one down.
// Expected values from the same independent model, in single-precision arithmetic.
TEST_F(ShellPhysicsTest, LaunchUsesDrawsInOrder) {
  Start(1, 3);
  static uint32_t draws;
  draws = 0;
  SetTickSource([] { ++draws; return 0u; });
  zarerodisState.lightIntensity = 100;
  LaunchShell(ShellAt(0), 100, 50);
  // Three draws for the shell and two for each of its three sparks, 9 in all; one draw more or
  // less would shift every value checked below.
  EXPECT_EQ(draws, 3u + 2u * 3u);
  const Shell* shell = ShellAt(0);
  EXPECT_EQ(shell->life, 4500);
  EXPECT_EQ(BitsOf(shell->drag), 0x3F7FB7E9u);
  const Spark* s = ShellSparks(shell);
  struct Expected { uint32_t vx, vy; };
  constexpr Expected kSparks[] = {{0xBF208313, 0x401CC788}, {0xC02DC28F, 0xBF9D7A29}, {0x3C9374BC, 0xC008E4BE}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(BitsOf(s[i].vx), kSparks[i].vx);
    EXPECT_EQ(BitsOf(s[i].vy), kSparks[i].vy);
    EXPECT_EQ(s[i].x, 100.0f);
    EXPECT_EQ(s[i].y, 50.0f);
  }
  EXPECT_EQ(zarerodisState.lightX, 100);
  EXPECT_EQ(zarerodisState.lightY, 50);
  // One launch adds 3200 to the 100 set above. The light also moves to the burst point.
  EXPECT_EQ(zarerodisState.lightIntensity, 3300);
}

// Lives: the old life's remainder plus 1 to 20 times maxLife.
struct LifeCase {
  std::string_view name;
  int32_t oldLife;
  int32_t maxLife;
  int32_t remainder;
};
// An old life of -1 counts as the unsigned 4294967295, which leaves 295 for a maxLife of 500 and
// 95 for 100; a signed remainder would be -1. A life of 1234 leaves 234.
constexpr LifeCase kLifeCases[] = {
    {"RelaunchDelayed", -1, 500, 295},
    {"RelaunchViolent", -1, 100, 95},
    {"ClickedAt1234", 1234, 500, 234},
    {"FreshShell", 0, 500, 0},
};

class LaunchLifeTest : public EngineTest, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(LaunchLifeTest, KeepsRemainderAndAddsWholeLives) {
  const LifeCase& c = GetParam();
  Start(1, 4);
  SetMaxLife(static_cast<uint32_t>(c.maxLife));
  std::set<int32_t> multiples;
  for (uint32_t tick = 0; tick < 400; ++tick) {
    // The multiplier is odd, so the product, which wraps at 32 bits, gives a different seed for
    // each tick.
    SeedRandom(tick * 2654435761u);
    // The launch overwrites the life, so it is put back each round; otherwise only the first round
    // would start from the old life under test.
    ShellAt(0)->life = c.oldLife;
    LaunchShell(ShellAt(0), 0, 0);
    const int32_t life = ShellAt(0)->life;
    ASSERT_EQ((life - c.remainder) % c.maxLife, 0) << life;
    const int32_t k = (life - c.remainder) / c.maxLife;
    ASSERT_GE(k, 1);
    ASSERT_LE(k, 20);
    multiples.insert(k);
  }
  // All twenty multiples must turn up within the 400 seeds, so a range cut short at either end
  // fails here although every single life passes.
  EXPECT_EQ(multiples.size(), 20u);
}

INSTANTIATE_TEST_SUITE_P(Lives, LaunchLifeTest, ::testing::ValuesIn(kLifeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Power and speeds: every spark within the disc of radius p, p from 1 to maxPower.
struct PowerCase {
  std::string_view name;
  int32_t maxPower;
};
constexpr PowerCase kPowerCases[] = {{"Power1", 1}, {"Power5", 5}, {"Power10", 10}};

class LaunchPowerTest : public EngineTest, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(LaunchPowerTest, SparksStayWithinTheDiscAndDragInRange) {
  const PowerCase& c = GetParam();
  Start(1, 500);
  zarerodisState.maxPower = c.maxPower;
  std::set<int32_t> powers;
  std::set<uint32_t> drags;
  // A fixed seed makes the generator give the same sequence on every run, so a failure can be
  // repeated.
  std::mt19937 seeds(c.maxPower);
  for (uint32_t round = 0; round < 400; ++round) {
    SeedRandom(static_cast<uint32_t>(seeds()));
    LaunchShell(ShellAt(0), 10, 20);
    const Shell* shell = ShellAt(0);
    drags.insert(BitsOf(shell->drag));
    EXPECT_GE(shell->drag, 0.9961f - 1e-6f);
    EXPECT_LE(shell->drag, 0.999f + 1e-6f);
    float widest = 0;
    for (int32_t i = 0; i < 500; ++i) {
      const Spark& s = ShellSparks(shell)[i];
      widest = std::fmax(widest, std::fabs(s.vx));
      // The limit is maxPower, not the power drawn in this round, which is known only through the
      // widest spark. The squares are summed in double so that the check adds hardly any rounding
      // of its own.
      ASSERT_LE(std::sqrt(double{s.vx} * s.vx + double{s.vy} * s.vy), c.maxPower * (1 + 1e-6));
    }
    // vx runs over [-p, p) in steps of p/1000: the widest spark tells p.
    powers.insert(static_cast<int32_t>(std::ceil(widest - 1e-3f)));
  }
  // 0.9961 to 0.9990 in steps of 0.0001 makes 30 values, and each must have been drawn.
  EXPECT_EQ(drags.size(), 30u);
  EXPECT_EQ(*powers.begin(), 1);
  EXPECT_EQ(*powers.rbegin(), c.maxPower);
}

INSTANTIATE_TEST_SUITE_P(Powers, LaunchPowerTest, ::testing::ValuesIn(kPowerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One step: straight and in air. Expected bits from the independent single-precision model.
TEST_F(ShellPhysicsTest, AirStepRoundsEveryOperation) {
  Start(1, 1);
  Shell* shell = ShellAt(0);
  shell->life = 7;
  shell->drag = 0.9975f;
  ShellSparks(shell)[0] = Spark{10.25f, -3.5f, 7.0f, 1.25f};
  // Drag comes first, then gravity, then the move by the new speed: vx = -3.5 * 0.9975 = -3.49125
  // and x = 10.25 - 3.49125 = 6.75875; vy = 1.25 * 0.9975 + 0.00024 = 1.247115 and y = 8.247115.
  // Another order changes the bits.
  EXPECT_EQ(MoveSparksInAir(shell, 1), 6);
  const Spark& s = ShellSparks(shell)[0];
  EXPECT_EQ(BitsOf(s.x), 0x40D847AEu);
  EXPECT_EQ(BitsOf(s.vx), 0xC05F70A4u);
  EXPECT_EQ(BitsOf(s.y), 0x4103F42Fu);
  EXPECT_EQ(BitsOf(s.vy), 0x3F9FA177u);
}

TEST_F(ShellPhysicsTest, StraightStepKeepsSpeed) {
  Start(1, 2);
  Shell* shell = ShellAt(0);
  shell->life = 0;
  ShellSparks(shell)[0] = Spark{1.5f, 0.25f, -2.0f, -0.5f};
  ShellSparks(shell)[1] = Spark{0, 0, 0, 0};
  // The return value is the life after the step, and a life of 0 still counts down, to -1.
  EXPECT_EQ(MoveSparks(shell, 2), -1);
  EXPECT_EQ(ShellSparks(shell)[0].x, 1.75f);
  EXPECT_EQ(ShellSparks(shell)[0].y, -2.5f);
  EXPECT_EQ(ShellSparks(shell)[0].vx, 0.25f);
  EXPECT_EQ(ShellSparks(shell)[0].vy, -0.5f);
}

// vx = 5 under drag: 0.999 keeps it moving past 8000 steps, 0.9961 stops it near 2300
// (the model counts 8960 and 2294 steps until |vx| <= 0.00064).
struct DragCase {
  std::string_view name;
  float drag;
  int32_t stepsBelowThreshold;
};
constexpr DragCase kDragCases[] = {{"Drag0999", 0.999f, 8960}, {"Drag09961", 0.9961f, 2294}};

class DragTest : public EngineTest, public ::testing::WithParamInterface<DragCase> {};

// After n steps vx is 5 * drag^n. For 0.9961 that reaches 0.00064 at n = ln(7812.5) / -ln(0.9961),
// about 2293.9, so step 2294 is the first at or below it.
TEST_P(DragTest, HorizontalSpeedFallsGeometrically) {
  const DragCase& c = GetParam();
  Start(1, 1);
  Shell* shell = ShellAt(0);
  shell->life = 100000;
  shell->drag = c.drag;
  ShellSparks(shell)[0] = Spark{0, 5.0f, 0, 0};
  int32_t steps = 0;
  // The cap of 20000 steps ends the loop even if the speed never falls, and the life of 100000
  // outlasts it.
  while (std::fabs(ShellSparks(shell)[0].vx) > zarerodisState.minVisibleSpeed && steps < 20000) {
    MoveSparksInAir(shell, 1);
    ++steps;
  }
  EXPECT_EQ(steps, c.stepsBelowThreshold);
}

INSTANTIATE_TEST_SUITE_P(Drags, DragTest, ::testing::ValuesIn(kDragCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellPhysicsTest, ClicksTakeShellsFromTheLast) {
  Start(5, 2);
  constexpr int32_t kOrder[] = {4, 3, 2, 1, 0, 4};
  for (int32_t expected : kOrder) {
    // A launch adds at least one whole maxLife, so after setting every life to 1 only the shell
    // taken by this click can be above 1.
    for (int32_t i = 0; i < 5; ++i) ShellAt(i)->life = 1;
    LaunchAtPoint(300, 200);
    EXPECT_EQ(zarerodisState.clickShell, expected);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(ShellAt(i)->life > 1, i == expected) << i;
    EXPECT_EQ(ShellSparks(ShellAt(expected))[0].x, 300.0f);
  }
}

TEST_F(ShellPhysicsTest, ResetShowBurstsOnTheMiddleRow) {
  Start(5, 3, 1024, 768);  // frame 1088 x 768
  zarerodisState.lightIntensity = 10;
  std::memset(zarerodisState.drawBuffer, 9, 1088 * 768 * 3);
  std::memset(zarerodisState.showBuffer, 9, 1088 * 768 * 3);
  ResetShow();
  // The bursts are spread over the frame width, hidden columns included, in steps of 1088 / 4 =
  // 272 from the right edge to column 0. The light then stands at column 0, where the last shell
  // burst.
  constexpr float kColumns[] = {1088, 816, 544, 272, 0};
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(ShellSparks(ShellAt(i))[0].x, kColumns[i]);
    EXPECT_EQ(ShellSparks(ShellAt(i))[2].y, 384.0f);
  }
  EXPECT_EQ(zarerodisState.lightX, 0);
  EXPECT_EQ(zarerodisState.lightY, 384);
  // Five launches of 3200 each on top of the 10 set above.
  EXPECT_EQ(zarerodisState.lightIntensity, 16010);
  for (size_t b = 0; b < 1088u * 768 * 3; ++b) {
    ASSERT_EQ(zarerodisState.drawBuffer[b] | zarerodisState.showBuffer[b], 0) << b;
  }
}

TEST_F(ShellPhysicsTest, ToggleAirFlips) {
  ToggleAir();
  EXPECT_EQ(zarerodisState.airOn, 0);
  ToggleAir();
  EXPECT_EQ(zarerodisState.airOn, 1);
}

// Where relaunches land, as frame columns and rows of the first spark (every spark starts at
// the launch point).
struct LaunchSpread {
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  void Add(const Shell* shell) {
    const Spark& spark = ShellSparks(const_cast<Shell*>(shell))[0];
    minX = std::min(minX, spark.x);
    maxX = std::max(maxX, spark.x);
    minY = std::min(minY, spark.y);
    maxY = std::max(maxY, spark.y);
  }
};

uint32_t launchTick = 0;
uint32_t SteppingTick() { return launchTick += 7; }

// Three monitors side by side in a 3000 x 500 client area (frame columns 64 to 3063): shell i
// lands on monitor i mod 3, anywhere on it, and nowhere else.
TEST_F(ShellPhysicsTest, SeveralMonitorsTakeTheShellsInTurn) {
  Start(5, 2, 3000, 500);
  SetTickSource(SteppingTick);
  const MonitorArea monitors[] = {{0, 0, 1000, 500}, {1000, 0, 1000, 500}, {2000, 0, 1000, 500}};
  SetMonitorLayout(monitors, 3);
  LaunchSpread spread[5];
  int32_t longestLife = 0;
  for (int32_t round = 0; round < 400; ++round) {
    for (int32_t i = 0; i < 5; ++i) {
      RelaunchShell(ShellAt(i), zarerodisState.frameWidth, zarerodisState.frameHeight);
      spread[i].Add(ShellAt(i));
      longestLife = std::max(longestLife, ShellAt(i)->life);
      EXPECT_GE(ShellAt(i)->life, 1);
    }
  }
  // A third of a lone monitor's lives, which reach 21 times the longest life setting (500).
  EXPECT_LE(longestLife, 21 * 500 / 3);
  EXPECT_GT(longestLife, 15 * 500 / 3);
  for (int32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const float left = 64.0f + 1000.0f * static_cast<float>(i % 3);
    EXPECT_GE(spread[i].minX, left);
    EXPECT_LT(spread[i].maxX, left + 1000.0f);
    EXPECT_GE(spread[i].minY, 0.0f);
    EXPECT_LT(spread[i].maxY, 500.0f);
    // Spread over the monitor, not stuck in a corner of it.
    EXPECT_LT(spread[i].minX, left + 100.0f);
    EXPECT_GT(spread[i].maxX, left + 900.0f);
    EXPECT_LT(spread[i].minY, 50.0f);
    EXPECT_GT(spread[i].maxY, 450.0f);
  }
}

// One monitor, none, or monitors without an area: the draws and points of the plain launch.
TEST_F(ShellPhysicsTest, FewerThanTwoMonitorsLaunchAsWithout) {
  const MonitorArea one[] = {{0, 0, 800, 600}};
  const MonitorArea empty[] = {{0, 0, 800, 600}, {800, 0, 0, 600}, {0, 600, 800, -1}};
  struct Layout {
    const MonitorArea* monitors;
    int32_t count;
  };
  const Layout layouts[] = {{nullptr, 0}, {one, 1}, {empty, 3}};
  std::vector<float> first;
  for (const Layout& layout : layouts) {
    ResetZarerodisState();
    SetTickSource(FixedTick);
    Start(3, 2, 800, 600);
    SetMonitorLayout(layout.monitors, layout.count);
    std::vector<float> points;
    for (int32_t round = 0; round < 50; ++round) {
      for (int32_t i = 0; i < 3; ++i) {
        RelaunchShell(ShellAt(i), zarerodisState.frameWidth, zarerodisState.frameHeight);
        points.push_back(ShellSparks(ShellAt(i))[0].x);
        points.push_back(ShellSparks(ShellAt(i))[0].y);
      }
    }
    points.push_back(static_cast<float>(zarerodisState.randomState.load()));
    if (first.empty()) first = points;
    EXPECT_EQ(points, first) << layout.count << " monitors";
    FinishAnimation();
  }
}

// A frame cut by the area bound holds only the top of a tall monitor: launches stay in the
// frame, and a monitor the frame does not reach at all gives its shells the plain launch.
TEST_F(ShellPhysicsTest, MonitorsOutsideTheFrameAreCut) {
  Start(2, 2, 2000, 300);
  SetTickSource(SteppingTick);
  const MonitorArea monitors[] = {{0, 0, 1000, 2000}, {1000, 400, 1000, 500}};
  SetMonitorLayout(monitors, 2);
  LaunchSpread tall, beyond;
  for (int32_t round = 0; round < 300; ++round) {
    RelaunchShell(ShellAt(0), zarerodisState.frameWidth, zarerodisState.frameHeight);
    tall.Add(ShellAt(0));
    RelaunchShell(ShellAt(1), zarerodisState.frameWidth, zarerodisState.frameHeight);
    beyond.Add(ShellAt(1));
  }
  EXPECT_GE(tall.minX, 64.0f);
  EXPECT_LT(tall.maxX, 1064.0f);
  EXPECT_LT(tall.maxY, 300.0f);
  // The plain launch: columns from half a frame left of it to half a frame right of it.
  EXPECT_LT(beyond.minX, 64.0f);
  EXPECT_GE(beyond.minX, -1032.0f);
  EXPECT_LT(beyond.maxY, 300.0f);
}

TEST_F(ShellPhysicsTest, LayoutKeepsAtMostSixteenMonitors) {
  MonitorArea many[20];
  for (int32_t i = 0; i < 20; ++i) many[i] = MonitorArea{i * 100, 0, 100, 100};
  SetMonitorLayout(many, 20);
  EXPECT_EQ(zarerodisState.monitorCount, kMaxMonitors);
  EXPECT_EQ(zarerodisState.monitors[15].left, 1500);
}

}  // namespace
