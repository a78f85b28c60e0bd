// The saver window running in the test process: the end handshake, and the sleep countdown
// through a stand-in for the power functions (Wine's are not real).
#include <gtest/gtest.h>

#include <pbt.h>

#include <atomic>
#include <string>

#include "common/testing/wine_testing_win.h"
#include "zarerodi/shell/main_window_win.h"
#include "zarerodi/shell/power_win.h"
#include "zarerodi/shell/animation_thread_win.h"
#include "zarerodi/engine/zarerodis_state.h"
#include "zarerodi/shell/tests/window_fixture_win.h"

namespace {

// What the stand-in power functions report, and what they saw.
struct FakePower {
  BOOLEAN suspendAllowed, hibernateAllowed, shutdownAllowed;
  BOOLEAN schemeOk;
  ULONG idleAc, idleDc;
  BYTE acLineStatus;
  BOOL statusOk;
  BOOLEAN suspendResult;
};

FakePower fake;
std::atomic<int> suspendCalls{0};
std::atomic<int> timerMessages{0};
std::atomic<int> timerMessagesAtSuspend{0};
HWND saverWindow = nullptr;

BOOLEAN WINAPI FakeSuspendAllowed() { return fake.suspendAllowed; }
BOOLEAN WINAPI FakeHibernateAllowed() { return fake.hibernateAllowed; }
BOOLEAN WINAPI FakeShutdownAllowed() { return fake.shutdownAllowed; }
BOOLEAN WINAPI FakeActiveScheme(PUINT scheme) {
  *scheme = 3;
  return fake.schemeOk;
}
BOOLEAN WINAPI FakeReadScheme(UINT scheme, PPOWER_POLICY policy) {
  if (scheme != 3 || !fake.schemeOk) return FALSE;
  *policy = POWER_POLICY{};
  policy->user.IdleTimeoutAc = fake.idleAc;
  policy->user.IdleTimeoutDc = fake.idleDc;
  return TRUE;
}
BOOL WINAPI FakePowerStatus(LPSYSTEM_POWER_STATUS status) {
  *status = SYSTEM_POWER_STATUS{};
  status->ACLineStatus = fake.acLineStatus;
  return fake.statusOk;
}
BOOLEAN WINAPI FakeSetSuspendState(BOOLEAN hibernate, BOOLEAN force, BOOLEAN disableWake) {
  EXPECT_FALSE(hibernate);
  EXPECT_FALSE(force);
  EXPECT_FALSE(disableWake);
  timerMessagesAtSuspend = timerMessages.load();
  ++suspendCalls;
  return fake.suspendResult;
}

constexpr PowerApi kFakePowerApi = {FakeSuspendAllowed, FakeHibernateAllowed, FakeShutdownAllowed,
                                    FakeActiveScheme,   FakeReadScheme,       FakePowerStatus,
                                    FakeSetSuspendState};

// Counts the timer messages the saver's thread takes from its queue, real ticks and posted ones.
LRESULT CALLBACK CountTimerMessages(int code, WPARAM wParam, LPARAM lParam) {
  const MSG* message = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE && message->message == WM_TIMER &&
      message->hwnd == saverWindow)
    ++timerMessages;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

class SaverWindow : public WindowThreadTest {
 protected:
  void StartSaver(const FakePower& power) {
    fake = power;
    suspendCalls = 0;
    timerMessages = 0;
    timerMessagesAtSuspend = 0;
    powerApi = kFakePowerApi;
    SetCursorPos(600, 600);
    saverWindow = nullptr;
    window_ = StartMainWindow(StartMode::Saver);
    ASSERT_NE(window_, nullptr);
    saverWindow = window_;
    hook_ = SetWindowsHookExA(WH_GETMESSAGE, CountTimerMessages, nullptr, WindowThreadId());
    ASSERT_NE(hook_, nullptr);
  }
  void TearDown() override {
    WindowThreadTest::TearDown();
    if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
    powerApi = kSystemPowerApi;
  }
  // Posts timer messages until the saver has taken `total` of them and handled the last.
  bool TimerMessagesUpTo(int total) {
    const int toPost = total - timerMessages.load();
    for (int i = 0; i < toPost; ++i) PostMessageA(window_, WM_TIMER, kSleepTimerId, 0);
    if (!WaitUntil([&] { return timerMessages.load() >= total; }, 10000)) return false;
    // The hook counts a message as it is taken; a later one is answered once it is handled.
    SendMessageA(window_, WM_NULL, 0, 0);
    return true;
  }
  bool FramesAdvance() {
    const uint32_t before = zarerodisState.frameCount.load();
    return WaitUntil([&] { return zarerodisState.frameCount.load() != before; });
  }
  HWND window_ = nullptr;
  HHOOK hook_ = nullptr;
};

TEST_F(SaverWindow, AnimationThreadEndedBeforeWindowReturns) {
  StartSaver(FakePower{});
  EXPECT_TRUE(FramesAdvance());
  PostMessageA(window_, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitForWindowThread(10000));
  EXPECT_EQ(WaitForSingleObject(animationThread, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(windowDC.load(), nullptr);
}

TEST_F(SaverWindow, SystemCommandsToSaveOrCloseIgnored) {
  StartSaver(FakePower{});
  SendMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
  SendMessageA(window_, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
  // Nothing may end the saver: a while with no end is all there is to see.
  PumpMessagesFor(300);
  EXPECT_TRUE(WindowThreadRunning());
  EXPECT_TRUE(IsWindow(window_));
}

struct CountdownCase {
  const char* name;
  FakePower power;
  bool armed;       // a real one-second timer runs
  int requestTick;  // timer message that asks to sleep; 0: never
};

// Seconds of the policy for the power source (Ac on mains only), the request with tick t - 1.
constexpr CountdownCase kCountdownCases[] = {
    {"SleepDisabledOnMains", {1, 0, 0, 1, 0, 600, 1, TRUE, TRUE}, false, 0},
    {"OneSecondNeverRequests", {1, 0, 0, 1, 1, 600, 1, TRUE, TRUE}, true, 0},
    {"TenMinutesOnMains", {1, 1, 1, 1, 600, 5, 1, TRUE, TRUE}, true, 599},
    {"BatteryUsesDc", {1, 0, 0, 1, 600, 4, 0, TRUE, TRUE}, true, 3},
    {"UnknownSourceUsesDc", {0, 1, 0, 1, 600, 4, 255, TRUE, TRUE}, true, 3},
    {"StatusFailedUsesDc", {0, 0, 1, 1, 600, 4, 1, FALSE, TRUE}, true, 3},
    {"NoSleepAllowed", {0, 0, 0, 1, 600, 600, 1, TRUE, TRUE}, false, 0},
    {"NoPowerScheme", {1, 1, 1, 0, 600, 600, 1, TRUE, TRUE}, false, 0},
};

class CountdownTest : public SaverWindow, public testing::WithParamInterface<CountdownCase> {};

TEST_P(CountdownTest, RequestsSleepOnceAtTheRightTick) {
  const CountdownCase& c = GetParam();
  StartSaver(c.power);
  if (c.armed) {
    EXPECT_TRUE(WaitUntil([] { return timerMessages.load() >= 2; }, 10000));
    EXPECT_GE(timerMessages.load(), 2);
  } else {
    // No timer may tick: two ticks' time without one.
    PumpMessagesFor(2300);
    EXPECT_EQ(timerMessages.load(), 0);
  }
  ASSERT_TRUE(TimerMessagesUpTo(700));
  EXPECT_EQ(suspendCalls.load(), c.requestTick == 0 ? 0 : 1);
  EXPECT_EQ(timerMessagesAtSuspend.load(), c.requestTick);
  EXPECT_TRUE(WindowThreadRunning());
  PostMessageA(window_, WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0);
  EXPECT_TRUE(WaitForWindowThread(10000));
}

INSTANTIATE_TEST_SUITE_P(Policies, CountdownTest, testing::ValuesIn(kCountdownCases),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr FakePower kTwoSeconds = {1, 0, 0, 1, 2, 2, 1, TRUE, TRUE};

TEST_F(SaverWindow, GrantedSleepPausesAnimationAndStopsTimer) {
  StartSaver(kTwoSeconds);
  ASSERT_TRUE(TimerMessagesUpTo(1));
  ASSERT_EQ(suspendCalls.load(), 1);
  ASSERT_EQ(pauseRequested.load(), 1);
  // The animation stops between two frames: the frame under way may still end, no other. Nor
  // may the timer tick again: two ticks' time with neither.
  const uint32_t frames = zarerodisState.frameCount.load();
  const int ticks = timerMessages.load();
  PumpMessagesFor(2200);
  EXPECT_LE(zarerodisState.frameCount.load() - frames, 1u);
  EXPECT_EQ(timerMessages.load(), ticks);  // the timer is gone
  // The wake-up notice ends the saver, and the paused thread still gets to end.
  PostMessageA(window_, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
  ASSERT_TRUE(WaitForWindowThread(10000));
  EXPECT_EQ(WaitForSingleObject(animationThread, 0), static_cast<DWORD>(WAIT_OBJECT_0));
}

TEST_F(SaverWindow, FailedSleepNotRetried) {
  FakePower power = kTwoSeconds;
  power.suspendResult = FALSE;
  StartSaver(power);
  ASSERT_TRUE(TimerMessagesUpTo(1));
  ASSERT_EQ(suspendCalls.load(), 1);
  EXPECT_TRUE(FramesAdvance());
  ASSERT_TRUE(TimerMessagesUpTo(50));
  EXPECT_EQ(suspendCalls.load(), 1);
  PostMessageA(window_, WM_POWERBROADCAST, PBT_APMQUERYSUSPENDFAILED, 0);
  EXPECT_TRUE(WaitForWindowThread(10000));
}

TEST_F(SaverWindow, SuspendQueryGranted) {
  StartSaver(FakePower{});
  EXPECT_EQ(SendMessageA(window_, WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0), TRUE);
  // The query must not end the saver: a while with no end is all there is to see.
  PumpMessagesFor(300);
  EXPECT_TRUE(WindowThreadRunning());
}

struct EventCase {
  const char* name;
  WPARAM event;
};

// Every notice but the suspend query ends the saver.
constexpr EventCase kEventCases[] = {
    {"QueryStandby", PBT_APMQUERYSTANDBY},
    {"QuerySuspendFailed", PBT_APMQUERYSUSPENDFAILED},
    {"QueryStandbyFailed", PBT_APMQUERYSTANDBYFAILED},
    {"Suspend", PBT_APMSUSPEND},
    {"ResumeCritical", PBT_APMRESUMECRITICAL},
    {"ResumeSuspend", PBT_APMRESUMESUSPEND},
    {"BatteryLow", PBT_APMBATTERYLOW},
    {"PowerStatusChange", PBT_APMPOWERSTATUSCHANGE},
    {"ResumeAutomatic", PBT_APMRESUMEAUTOMATIC},
};

class PowerEventTest : public SaverWindow, public testing::WithParamInterface<EventCase> {};

TEST_P(PowerEventTest, EndsSaver) {
  StartSaver(FakePower{});
  PostMessageA(window_, WM_POWERBROADCAST, GetParam().event, 0);
  ASSERT_TRUE(WaitForWindowThread(10000));
  EXPECT_EQ(WaitForSingleObject(animationThread, 0), static_cast<DWORD>(WAIT_OBJECT_0));
}

INSTANTIATE_TEST_SUITE_P(Events, PowerEventTest, testing::ValuesIn(kEventCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
