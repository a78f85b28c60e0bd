// The playing window running in the test process: menu marks, keys, commands, clicks, title.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/testing/wine_testing_win.h"
#include "main_window_win.h"
#include "animation_thread_win.h"
#include "zarerodi/engine/zarerodis_state.h"
#include "window_fixture_win.h"

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

class PlayWindow : public WindowThreadTest {
 protected:
  void SetUp() override {
    window_ = StartMainWindow(Play);
    ASSERT_NE(window_, nullptr);
    menu_ = GetMenu(window_);
    ASSERT_NE(menu_, nullptr);
    PumpMessagesFor(300);
  }
  bool Marked(UINT id) { return (GetMenuState(menu_, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
  void Command(UINT id) { SendMessageA(window_, WM_COMMAND, id, 0); }
  POINT ScreenPoint(int x, int y) {
    POINT p = {x, y};
    ClientToScreen(window_, &p);
    return p;
  }
  HWND window_ = nullptr;
  HMENU menu_ = nullptr;
};

TEST_F(PlayWindow, InitialMarksMatchEngine) {
  EXPECT_TRUE(Marked(1200));
  EXPECT_TRUE(Marked(1220));
  EXPECT_FALSE(Marked(1210));
  EXPECT_TRUE(Marked(1300));
  EXPECT_FALSE(Marked(1310));
  EXPECT_EQ(zarerodisState.airOn.load(kRelaxed), 1);
  EXPECT_EQ(zarerodisState.blurOn.load(kRelaxed), 1);
  EXPECT_EQ(zarerodisState.farOn.load(kRelaxed), 0);
  EXPECT_EQ(zarerodisState.maxLife.load(kRelaxed), 500);
}

struct KeyCase {
  const char* name;
  WORD key;
  UINT menuId;
  std::atomic<int32_t> ZarerodisState::*field;
};

// SPACE switches gravity and air, ENTER light and smoke; the menu marks follow.
const KeyCase kKeyCases[] = {
    {"SpaceSwitchesAir", VK_SPACE, 1200, &ZarerodisState::airOn},
    {"EnterSwitchesBlur", VK_RETURN, 1220, &ZarerodisState::blurOn},
};

class PlayKeyTest : public PlayWindow, public testing::WithParamInterface<KeyCase> {};

TEST_P(PlayKeyTest, KeyTogglesSwitchAndMark) {
  const KeyCase& c = GetParam();
  ASSERT_TRUE(BringToFront(window_));
  PressKey(c.key);
  PumpMessagesFor(300);
  EXPECT_EQ((zarerodisState.*c.field).load(kRelaxed), 0);
  EXPECT_FALSE(Marked(c.menuId));
  EXPECT_TRUE(IsWindow(window_));  // ENTER is not taken as the dialog's OK
  PressKey(c.key);
  PumpMessagesFor(300);
  EXPECT_EQ((zarerodisState.*c.field).load(kRelaxed), 1);
  EXPECT_TRUE(Marked(c.menuId));
}

INSTANTIATE_TEST_SUITE_P(Keys, PlayKeyTest, testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SwitchCommandCase {
  const char* name;
  UINT id;
  std::atomic<int32_t> ZarerodisState::*field;
  int32_t initial;
  int32_t stepsAfter;  // stepsPerFrame after the first command
};

// The Effects menu: each command flips its switch; the far view halves the steps per frame.
const SwitchCommandCase kSwitchCommandCases[] = {
    {"Air", 1200, &ZarerodisState::airOn, 1, 16},
    {"Far", 1210, &ZarerodisState::farOn, 0, 8},
    {"Blur", 1220, &ZarerodisState::blurOn, 1, 16},
};

class PlaySwitchCommandTest : public PlayWindow,
                              public testing::WithParamInterface<SwitchCommandCase> {};

TEST_P(PlaySwitchCommandTest, CommandFlipsSwitchAndMark) {
  const SwitchCommandCase& c = GetParam();
  Command(c.id);
  EXPECT_EQ((zarerodisState.*c.field).load(kRelaxed), 1 - c.initial);
  EXPECT_EQ(Marked(c.id), c.initial == 0);
  EXPECT_EQ(zarerodisState.stepsPerFrame.load(kRelaxed), c.stepsAfter);
  Command(c.id);
  EXPECT_EQ((zarerodisState.*c.field).load(kRelaxed), c.initial);
  EXPECT_EQ(Marked(c.id), c.initial == 1);
  EXPECT_EQ(zarerodisState.stepsPerFrame.load(kRelaxed), 16);
}

INSTANTIATE_TEST_SUITE_P(Commands, PlaySwitchCommandTest, testing::ValuesIn(kSwitchCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ResizeCase {
  const char* name;
  int clientWidth, clientHeight;
  int32_t frameWidth;  // client width with its two low bits cleared, plus 64 hidden columns
};

constexpr ResizeCase kResizeCases[] = {
    {"Width801", 801, 500, 864},
    {"Width1023", 1023, 768, 1084},
    {"WidthMultipleOfFour", 640, 480, 704},
};

class PlayResizeTest : public PlayWindow, public testing::WithParamInterface<ResizeCase> {};

TEST_P(PlayResizeTest, FrameFollowsClientAndIgnoresMinimize) {
  const ResizeCase& c = GetParam();
  RECT window, client;
  GetWindowRect(window_, &window);
  GetClientRect(window_, &client);
  const int frameX = (window.right - window.left) - client.right;
  const int frameY = (window.bottom - window.top) - client.bottom;
  SetWindowPos(window_, nullptr, 0, 0, c.clientWidth + frameX, c.clientHeight + frameY,
               SWP_NOMOVE | SWP_NOZORDER);
  PumpMessagesFor(100);
  GetClientRect(window_, &client);
  ASSERT_EQ(client.right, c.clientWidth);
  ASSERT_EQ(client.bottom, c.clientHeight);
  EXPECT_EQ(zarerodisState.frameWidth.load(kRelaxed), c.frameWidth);
  EXPECT_EQ(zarerodisState.frameHeight.load(kRelaxed), c.clientHeight);
  ShowWindow(window_, SW_MINIMIZE);
  PumpMessagesFor(200);
  EXPECT_EQ(zarerodisState.frameWidth.load(kRelaxed), c.frameWidth);
  EXPECT_EQ(zarerodisState.frameHeight.load(kRelaxed), c.clientHeight);
  ShowWindow(window_, SW_RESTORE);
  PumpMessagesFor(100);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlayResizeTest, testing::ValuesIn(kResizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayWindow, DelayedAndViolentExclusive) {
  Command(1310);
  EXPECT_TRUE(Marked(1310));
  EXPECT_FALSE(Marked(1300));
  EXPECT_EQ(zarerodisState.maxLife.load(kRelaxed), 100);
  Command(1310);
  EXPECT_TRUE(Marked(1310));
  EXPECT_FALSE(Marked(1300));
  Command(1300);
  EXPECT_TRUE(Marked(1300));
  EXPECT_FALSE(Marked(1310));
  EXPECT_EQ(zarerodisState.maxLife.load(kRelaxed), 500);
}

TEST_F(PlayWindow, ResetBurstsEveryShellOnMiddleRow) {
  PumpMessagesFor(500);
  Command(1000);
  AnimationPause pause;
  const int32_t width = zarerodisState.frameWidth.load(kRelaxed);
  const int32_t height = zarerodisState.frameHeight.load(kRelaxed);
  const int32_t shells = zarerodisState.shellsAllocated;
  ASSERT_EQ(shells, 5);
  // Each shell burst at column (width / 4) * (shells - 1 - i) of the middle row; its sparks
  // have flown a few steps at most since then.
  for (int32_t i = 0; i < shells; ++i) {
    const Shell* shell = ShellAt(i);
    const Spark* sparks = ShellSparks(shell);
    double sumX = 0, sumY = 0;
    const int32_t count = zarerodisState.sparksAllocated;
    for (int32_t s = 0; s < count; ++s) {
      sumX += sparks[s].x;
      sumY += sparks[s].y;
    }
    EXPECT_NEAR(sumX / count, (width >> 2) * (shells - 1 - i), 40) << "shell " << i;
    EXPECT_NEAR(sumY / count, height >> 1, 40) << "shell " << i;
    EXPECT_GE(shell->life, 500 - 200);  // relaunched, not an old shell near its end
  }
}

// Mean spark position of a shell, with the animation thread held still.
POINT ShellCentre(int32_t index) {
  AnimationPause pause;
  const Spark* sparks = ShellSparks(ShellAt(index));
  const int32_t count = zarerodisState.sparksAllocated;
  double sumX = 0, sumY = 0;
  for (int32_t s = 0; s < count; ++s) {
    sumX += sparks[s].x;
    sumY += sparks[s].y;
  }
  return {static_cast<LONG>(std::lround(sumX / count)), static_cast<LONG>(std::lround(sumY / count))};
}

bool WaitForClicksTaken(DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (zarerodisState.clicks.taken.load() != zarerodisState.clicks.written.load()) {
    if (GetTickCount() - start >= timeoutMs) return false;
    PumpMessagesFor(5);
  }
  return true;
}

struct ClickCase {
  int x, y;         // client coordinates
  int32_t shell;    // the shell the click takes
};

// The first click takes the last shell, the next ones count down; bursts lie under the pointer,
// that is 64 hidden frame columns to the right of the client column.
constexpr ClickCase kClicks[] = {{300, 200, 4}, {700, 120, 3}, {150, 400, 2}};

TEST_F(PlayWindow, ClicksBurstUnderPointer) {
  ASSERT_TRUE(BringToFront(window_));
  for (const ClickCase& click : kClicks) {
    const POINT p = ScreenPoint(click.x, click.y);
    SetCursorPos(p.x, p.y);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    PumpMessagesFor(100);
    ASSERT_TRUE(WaitForClicksTaken(3000));
    EXPECT_EQ(zarerodisState.clickShell.load(kRelaxed), click.shell);
    const POINT centre = ShellCentre(click.shell);
    EXPECT_NEAR(centre.x, click.x + kHiddenColumns, 25) << click.x;
    EXPECT_NEAR(centre.y, click.y, 25) << click.y;
  }
}

TEST_F(PlayWindow, CtrlMoveSetsLightUnderPointer) {
  ASSERT_TRUE(BringToFront(window_));
  const BYTE ctrl = static_cast<BYTE>(MapVirtualKeyA(VK_CONTROL, 0));
  keybd_event(VK_CONTROL, ctrl, 0, 0);
  PumpMessagesFor(100);
  // A random relaunch may move the light between the move and the look: a few tries.
  bool underPointer = false;
  for (int attempt = 0; attempt < 3 && !underPointer; ++attempt) {
    const int x = 420 + attempt * 30;
    const POINT p = ScreenPoint(x, 260);
    SetCursorPos(p.x, p.y);
    PumpMessagesFor(30);
    AnimationPause pause;
    underPointer = zarerodisState.lightX.load(kRelaxed) == x + kHiddenColumns &&
                   zarerodisState.lightY.load(kRelaxed) == 260;
  }
  keybd_event(VK_CONTROL, ctrl, KEYEVENTF_KEYUP, 0);
  PumpMessagesFor(100);
  EXPECT_TRUE(underPointer);
}

TEST_F(PlayWindow, PlainMoveLeavesLight) {
  {
    AnimationPause pause;
    zarerodisState.lightX.store(-5000, kRelaxed);  // where no launch ever puts it
  }
  ASSERT_TRUE(BringToFront(window_));
  for (int x = 300; x < 400; x += 20) {
    const POINT p = ScreenPoint(x, 200);
    SetCursorPos(p.x, p.y);
    PumpMessagesFor(20);
    AnimationPause pause;
    const int32_t lightX = zarerodisState.lightX.load(kRelaxed);
    EXPECT_NE(lightX, x + kHiddenColumns);
  }
}

TEST_F(PlayWindow, FrameRateTitleWithinTwoSeconds) {
  const DWORD start = GetTickCount();
  while (WindowText(window_).rfind("fps = ", 0) != 0 && GetTickCount() - start < 2000)
    PumpMessagesFor(20);
  const std::string title = WindowText(window_);
  EXPECT_EQ(title.rfind("fps = ", 0), 0u) << title;
  EXPECT_NE(title.find("   [Murdaso Launcher]"), std::string::npos) << title;
  EXPECT_LT(title.size(), 64u);
}

TEST_F(PlayWindow, ExitCommandStopsAnimationFirst) {
  PostMessageA(window_, WM_COMMAND, 1010, 0);
  ASSERT_TRUE(WaitForWindowThread(10000));
  EXPECT_EQ(WaitForSingleObject(animationThread, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(windowDC.load(), nullptr);
  EXPECT_FALSE(IsWindow(window_));
}

TEST_F(PlayWindow, ScreenshotShowsFireworksAndSmoke) {
  PumpMessagesFor(3000);
  ScreenCapture capture;
  ASSERT_TRUE(CaptureClientArea(window_, &capture));
  int lit = 0;
  for (uint32_t pixel : capture.pixels) lit += pixel != 0;
  EXPECT_GT(lit, capture.width * capture.height / 200);
  EXPECT_TRUE(SaveScreenshot("zarerodi_play_window"));
}

}  // namespace
