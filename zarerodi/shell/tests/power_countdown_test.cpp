/*
 * Table-driven checks of three decisions behind the saver's sleep timer: which idle timeout a
 * power source gets, whether a countdown is armed and on which tick it asks for sleep, and how a
 * power event is answered. The countdown test runs the value made by ArmCountdown through
 * TickCountdown, so the two are checked as a pair.
 */
#include "zarerodi/shell/power_countdown.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TimeoutCase {
  const char* name;
  PowerSource source;
  uint32_t expected;
};

// IdleTimeoutAc applies only on mains (status 1); battery, unknown and a failed status use Dc.
constexpr IdleTimeouts kTimeouts = {600, 120};
// StatusFailed keeps the line status at 1, so its 120 can only come from the failed flag. With
// {true, 1} the same status gives 600.
constexpr TimeoutCase kTimeoutCases[] = {
    {"Mains", {true, 1}, 600},
    {"Battery", {true, 0}, 120},
    {"Unknown", {true, 255}, 120},
    {"StatusFailed", {false, 1}, 120},
};

class ChooseIdleTimeoutTest : public testing::TestWithParam<TimeoutCase> {};

TEST_P(ChooseIdleTimeoutTest, Seconds) {
  EXPECT_EQ(ChooseIdleTimeout(GetParam().source, kTimeouts), GetParam().expected);
}

// The row's name becomes part of the test name, so GoogleTest needs it unique within the table and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, ChooseIdleTimeoutTest, testing::ValuesIn(kTimeoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ArmCase {
  const char* name;
  ArmingFacts facts;
  bool startTimer;
  uint32_t countdown;
  int requestTick;  // tick that makes the request; 0 for never (checked over 1000 ticks)
};

// The request comes with tick t - 1; t = 1 runs a timer that never fires; t = 0 arms nothing.
constexpr ArmCase kArmCases[] = {
    {"SleepDisabled", {1, true, 0}, false, 0, 0},
    {"OneSecond", {1, true, 1}, true, 0, 0},
    {"TwoSeconds", {1, true, 2}, true, 1, 1},
    {"TenMinutes", {3, true, 600}, true, 599, 599},
    {"NothingAllowed", {0, true, 600}, false, 0, 0},
    {"NoScheme", {2, false, 600}, false, 0, 0},
};

class ArmCountdownTest : public testing::TestWithParam<ArmCase> {};

TEST_P(ArmCountdownTest, ArmsAndFiresOnce) {
  const ArmCase& c = GetParam();
  Arming arming = ArmCountdown(c.facts);
  EXPECT_EQ(arming.startTimer, c.startTimer);
  EXPECT_EQ(arming.sleepCountdown, c.countdown);
  int firedAt = 0;
  int fires = 0;
  // 1000 ticks run well past the longest countdown, 599, so a second request or a count that wraps
  // below zero would show. Rows that arm nothing are ticked too: a countdown of 0 must stay 0 and
  // never fire. TwoSeconds starts at 1, and its first tick both reaches 0 and fires.
  for (int tick = 1; tick <= 1000; ++tick) {
    if (TickCountdown(arming.sleepCountdown)) {
      ++fires;
      firedAt = tick;
    }
  }
  EXPECT_EQ(firedAt, c.requestTick);
  EXPECT_EQ(fires, c.requestTick == 0 ? 0 : 1);
  EXPECT_EQ(arming.sleepCountdown, 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, ArmCountdownTest, testing::ValuesIn(kArmCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct EventCase {
  const char* name;
  // As wide as the WPARAM that carries the event in WM_POWERBROADCAST.
  uintptr_t event;
  PowerEventAction expected;
};

// PBT_* values from pbt.h: only the suspend query is answered and survived.
constexpr EventCase kEventCases[] = {
    {"QuerySuspend", 0, PowerEventAction::GrantSuspend},
    {"QueryStandby", 1, PowerEventAction::EndSaver},
    {"QuerySuspendFailed", 2, PowerEventAction::EndSaver},
    {"QueryStandbyFailed", 3, PowerEventAction::EndSaver},
    {"Suspend", 4, PowerEventAction::EndSaver},
    {"ResumeCritical", 6, PowerEventAction::EndSaver},
    {"ResumeSuspend", 7, PowerEventAction::EndSaver},
    {"BatteryLow", 9, PowerEventAction::EndSaver},
    {"PowerStatusChange", 10, PowerEventAction::EndSaver},
    {"ResumeAutomatic", 18, PowerEventAction::EndSaver},
    {"PowerSettingChange", 0x8013, PowerEventAction::EndSaver},
};

class PowerEventTest : public testing::TestWithParam<EventCase> {};

TEST_P(PowerEventTest, Action) {
  EXPECT_EQ(ActionForPowerEvent(GetParam().event), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, PowerEventTest, testing::ValuesIn(kEventCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
