// The playing window running in the test process: menu marks, keys, commands, clicks, title.
#include <windows.h>
#include <windowsx.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>

#include "common/testing/wine_testing_win.h"
#include "zarerodi/shell/main_window_win.h"
#include "zarerodi/shell/animation_thread_win.h"
#include "zarerodi/engine/zarerodis_state.h"
#include "zarerodi/resources/resource.h"
#include "zarerodi/shell/tests/window_fixture_win.h"

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

constexpr UINT kResetId = 1000, kAirId = 1200;

// A life unit no test outlasts (twenty of them still fit a shell's life): a shell launched
// with it is not relaunched elsewhere while a test looks at it.
constexpr int32_t kLongLife = 100000000;

// The pointer moves the window thread takes from its queue, with the keys held at each.
struct SeenMoves {
  std::atomic<int> count{0};
  std::atomic<LPARAM> point{0};
  std::atomic<WPARAM> keys{0};
};
SeenMoves seenMoves;

LRESULT CALLBACK WatchMoves(int code, WPARAM removal, LPARAM lParam) {
  const MSG* message = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && removal == PM_REMOVE && message->message == WM_MOUSEMOVE) {
    seenMoves.point = message->lParam;
    seenMoves.keys = message->wParam;
    ++seenMoves.count;
  }
  return CallNextHookEx(nullptr, code, removal, lParam);
}

class PlayWindow : public WindowThreadTest {
 protected:
  void SetUp() override {
    window_ = StartMainWindow(StartMode::Play);
    ASSERT_NE(window_, nullptr);
    menu_ = GetMenu(window_);
    ASSERT_NE(menu_, nullptr);
    ASSERT_TRUE(WaitUntil([] { return zarerodisState.frameCount.load() != 0; }))
        << "no frame shown";
  }
  bool Marked(UINT id) { return (GetMenuState(menu_, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
  void Command(UINT id) { SendMessageA(window_, WM_COMMAND, id, 0); }
  POINT ScreenPoint(int x, int y) {
    POINT p = {x, y};
    ClientToScreen(window_, &p);
    return p;
  }
  // Moves the real pointer to the client point and waits until the system has it there.
  bool PointAt(int x, int y) {
    const POINT p = ScreenPoint(x, y);
    SetCursorPos(p.x, p.y);
    return WaitUntil([&] {
      POINT at;
      return GetCursorPos(&at) && at.x == p.x && at.y == p.y;
    });
  }
  struct HandledMove {
    bool handled;
    POINT point;  // client coordinates
    WPARAM keys;
  };
  // Moves the pointer to the client point and waits until the window has handled a move after
  // it. Wine may hand that move an older point: the X server's report of an earlier warp that
  // came in late.
  HandledMove MoveThroughWindow(int x, int y) {
    if (watch_ == nullptr)
      watch_ = SetWindowsHookExA(WH_GETMESSAGE, WatchMoves, nullptr, WindowThreadId());
    const int before = seenMoves.count;
    if (watch_ == nullptr || !PointAt(x, y) || !WaitUntil([&] { return seenMoves.count > before; }))
      return {false, {0, 0}, 0};
    SendMessageA(window_, WM_NULL, 0, 0);  // answered once the move's handling has returned
    const LPARAM point = seenMoves.point;
    return {true, {GET_X_LPARAM(point), GET_Y_LPARAM(point)}, seenMoves.keys};
  }
  void TearDown() override {
    if (watch_ != nullptr) UnhookWindowsHookEx(watch_);
    WindowThreadTest::TearDown();
  }
  // Relaunches every shell with a life no test outlasts: from then on only the test's own
  // actions launch shells or move the light. The reset stops the animation anywhere, maybe in
  // a relaunch that then goes on; the second reset finds none under way.
  void HoldRelaunches() {
    zarerodisState.maxLife.store(kLongLife, kRelaxed);
    Command(kResetId);
    Command(kResetId);
  }
  HWND window_ = nullptr;
  HMENU menu_ = nullptr;
  HHOOK watch_ = nullptr;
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
  EXPECT_TRUE(WaitUntil(
      [&] { return (zarerodisState.*c.field).load(kRelaxed) == 0 && !Marked(c.menuId); }));
  EXPECT_EQ((zarerodisState.*c.field).load(kRelaxed), 0);
  EXPECT_FALSE(Marked(c.menuId));
  EXPECT_TRUE(IsWindow(window_));  // ENTER is not taken as the dialog's OK
  PressKey(c.key);
  EXPECT_TRUE(WaitUntil(
      [&] { return (zarerodisState.*c.field).load(kRelaxed) == 1 && Marked(c.menuId); }));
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
  EXPECT_TRUE(WaitUntil([&] {
    GetClientRect(window_, &client);
    return client.right == c.clientWidth && client.bottom == c.clientHeight &&
           zarerodisState.frameWidth.load(kRelaxed) == c.frameWidth;
  }));
  ASSERT_EQ(client.right, c.clientWidth);
  ASSERT_EQ(client.bottom, c.clientHeight);
  EXPECT_EQ(zarerodisState.frameWidth.load(kRelaxed), c.frameWidth);
  EXPECT_EQ(zarerodisState.frameHeight.load(kRelaxed), c.clientHeight);
  ShowWindow(window_, SW_MINIMIZE);
  ASSERT_TRUE(WaitUntil([&] { return IsIconic(window_) != FALSE; }));
  // The minimised size has reached the window procedure once it answers a later message.
  SendMessageA(window_, WM_NULL, 0, 0);
  EXPECT_EQ(zarerodisState.frameWidth.load(kRelaxed), c.frameWidth);
  EXPECT_EQ(zarerodisState.frameHeight.load(kRelaxed), c.clientHeight);
  ShowWindow(window_, SW_RESTORE);
  EXPECT_TRUE(WaitUntil([&] { return IsIconic(window_) == FALSE; }));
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

// Where a shell's sparks set out, and how many steps ago, read from their straight flight (air
// off): a spark is at start + steps * speed, so position against speed is a line through the
// start. Both axes give the same steps. Read with the animation paused.
struct Flight {
  double x, y;
  double stepsX, stepsY;
};

Flight StraightFlight(int32_t index) {
  const Spark* sparks = ShellSparks(ShellAt(index));
  const int32_t count = zarerodisState.sparksAllocated;
  double meanX = 0, meanY = 0, meanVx = 0, meanVy = 0;
  for (int32_t s = 0; s < count; ++s) {
    meanX += sparks[s].x;
    meanY += sparks[s].y;
    meanVx += sparks[s].vx;
    meanVy += sparks[s].vy;
  }
  meanX /= count;
  meanY /= count;
  meanVx /= count;
  meanVy /= count;
  double vxVx = 0, vxX = 0, vyVy = 0, vyY = 0;
  for (int32_t s = 0; s < count; ++s) {
    vxVx += (sparks[s].vx - meanVx) * (sparks[s].vx - meanVx);
    vxX += (sparks[s].vx - meanVx) * (sparks[s].x - meanX);
    vyVy += (sparks[s].vy - meanVy) * (sparks[s].vy - meanVy);
    vyY += (sparks[s].vy - meanVy) * (sparks[s].y - meanY);
  }
  const double stepsX = vxX / vxVx;
  const double stepsY = vyY / vyVy;
  return {meanX - stepsX * meanVx, meanY - stepsY * meanVy, stepsX, stepsY};
}

TEST_F(PlayWindow, ResetBurstsEveryShellOnMiddleRow) {
  // Straight flight, and no shell relaunched on its own: what the sparks went through since the
  // reset can be traced back to where it launched them.
  Command(kAirId);
  ASSERT_EQ(zarerodisState.airOn.load(kRelaxed), 0);
  ASSERT_NO_FATAL_FAILURE(HoldRelaunches());
  Command(kResetId);
  AnimationPause pause;
  const int32_t width = zarerodisState.frameWidth.load(kRelaxed);
  const int32_t height = zarerodisState.frameHeight.load(kRelaxed);
  const int32_t shells = zarerodisState.shellsAllocated;
  ASSERT_EQ(shells, 5);
  // Each shell burst at column (width / 4) * (shells - 1 - i) of the middle row, all at once:
  // a step of the animation stopped by the reset may have moved some sparks once more.
  const double firstSteps = StraightFlight(0).stepsX;
  for (int32_t i = 0; i < shells; ++i) {
    const Flight flight = StraightFlight(i);
    EXPECT_NEAR(flight.x, (width >> 2) * (shells - 1 - i), 0.5) << "shell " << i;
    EXPECT_NEAR(flight.y, height >> 1, 0.5) << "shell " << i;
    EXPECT_NEAR(flight.stepsX, flight.stepsY, 0.5) << "shell " << i;
    EXPECT_NEAR(flight.stepsX, firstSteps, 1.5) << "shell " << i;
    // Relaunched by the reset with a whole life, not an old shell near its end.
    EXPECT_GE(ShellAt(i)->life + std::lround(flight.stepsX) + 1, kLongLife) << "shell " << i;
  }
  // The light ends on the last shell's point.
  EXPECT_EQ(zarerodisState.lightX.load(kRelaxed), 0);
  EXPECT_EQ(zarerodisState.lightY.load(kRelaxed), height >> 1);
}

struct ClickCase {
  int x, y;         // client coordinates
  int32_t shell;    // the shell the click takes
};

// The first click takes the last shell, the next ones count down; bursts lie under the pointer,
// that is 64 hidden frame columns to the right of the client column.
constexpr ClickCase kClicks[] = {{300, 200, 4}, {700, 120, 3}, {150, 400, 2}};

TEST_F(PlayWindow, ClicksBurstUnderPointer) {
  // In straight flight every spark stays on its line from the burst; the long life keeps the
  // clicked shell from being relaunched elsewhere before the look.
  Command(kAirId);
  ASSERT_EQ(zarerodisState.airOn.load(kRelaxed), 0);
  zarerodisState.maxLife.store(kLongLife, kRelaxed);
  ASSERT_TRUE(BringToFront(window_));
  PendingClicks& clicks = zarerodisState.clicks;
  for (const ClickCase& click : kClicks) {
    const uint32_t before = clicks.written.load();
    ASSERT_TRUE(PointAt(click.x, click.y));
    const POINT p = ScreenPoint(click.x, click.y);
    ClickAt(p.x, p.y);
    ASSERT_TRUE(WaitUntil([&] {
      return clicks.written.load() == before + 1 && clicks.taken.load() == before + 1;
    })) << "the click was not handed on and taken";
    // The point the window handed on, still in its slot.
    const uint32_t slot = before % kPendingClickSlots;
    EXPECT_EQ(clicks.x[slot].load(), click.x + kHiddenColumns);
    EXPECT_EQ(clicks.y[slot].load(), click.y);
    // The shell is launched in the step that took the click; that frame's end has it whole.
    ASSERT_TRUE(WaitForFrameEnd());
    AnimationPause pause;
    EXPECT_EQ(zarerodisState.clickShell.load(kRelaxed), click.shell);
    const Flight flight = StraightFlight(click.shell);
    EXPECT_NEAR(flight.x, click.x + kHiddenColumns, 0.5) << click.x;
    EXPECT_NEAR(flight.y, click.y, 0.5) << click.y;
    EXPECT_NEAR(flight.stepsX, flight.stepsY, 0.5);
  }
}

TEST_F(PlayWindow, CtrlMoveSetsLightUnderPointer) {
  ASSERT_NO_FATAL_FAILURE(HoldRelaunches());
  ASSERT_TRUE(BringToFront(window_));
  for (int x : {420, 450, 480}) {
    // Wine takes the modifier keys back from the X server, which never saw this Ctrl, when the
    // pointer crosses a window edge or the focus moves: a move that came without Ctrl is made
    // again. It may also hand a move an older point (the X server's late report of an earlier
    // warp): the light goes where the move the window handled says the pointer is.
    HandledMove move{};
    for (int attempt = 0; attempt < 4; ++attempt) {
      KeyDown(VK_CONTROL);
      move = MoveThroughWindow(x + attempt, 260);
      ASSERT_TRUE(move.handled) << "the window got no move to " << x + attempt;
      if (move.keys == MK_CONTROL) break;
    }
    ASSERT_EQ(move.keys, static_cast<WPARAM>(MK_CONTROL));
    EXPECT_EQ(zarerodisState.lightX.load(kRelaxed), move.point.x + kHiddenColumns);
    EXPECT_EQ(zarerodisState.lightY.load(kRelaxed), move.point.y);
  }
  KeyUp(VK_CONTROL);
}

TEST_F(PlayWindow, PlainMoveLeavesLight) {
  ASSERT_NO_FATAL_FAILURE(HoldRelaunches());
  zarerodisState.lightX.store(-5000, kRelaxed);  // where no launch ever puts it
  ASSERT_TRUE(BringToFront(window_));
  for (int x = 300; x < 400; x += 20) {
    const HandledMove move = MoveThroughWindow(x, 200);
    ASSERT_TRUE(move.handled) << "the window got no move to " << x;
    ASSERT_EQ(move.keys, 0u) << x;
    EXPECT_EQ(zarerodisState.lightX.load(kRelaxed), -5000) << "after a move to " << move.point.x;
  }
}

TEST_F(PlayWindow, FrameRateTitleWithinTwoSeconds) {
  WaitUntil([&] { return WindowText(window_).rfind("fps = ", 0) == 0; }, 2000);
  const std::string title = WindowText(window_);
  EXPECT_EQ(title.rfind("fps = ", 0), 0u) << title;
  EXPECT_NE(title.find("   [Murdaso Launcher]"), std::string::npos) << title;
  EXPECT_LT(title.size(), 64u);
}

TEST_F(PlayWindow, ExitCommandStopsAnimationFirst) {
  PostMessageA(window_, WM_COMMAND, IDM_EXIT, 0);
  ASSERT_TRUE(WaitForWindowThread(10000));
  EXPECT_EQ(WaitForSingleObject(animationThread, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(windowDC.load(), nullptr);
  EXPECT_FALSE(IsWindow(window_));
}

TEST_F(PlayWindow, ScreenshotShowsFireworksAndSmoke) {
  // Random launches may all fall out of view, and a light fades in a second or two; a reset
  // bursts every shell across the middle, under a fresh light.
  Command(kResetId);
  ScreenCapture capture;
  int lit = 0;
  WaitUntil([&] {
    lit = 0;
    if (!CaptureClientArea(window_, &capture)) return false;
    for (uint32_t pixel : capture.pixels) lit += pixel != 0;
    return lit > capture.width * capture.height / 200;
  }, 10000);
  EXPECT_GT(lit, capture.width * capture.height / 200);
  EXPECT_TRUE(SaveScreenshot("zarerodi_play_window"));
}

}  // namespace
