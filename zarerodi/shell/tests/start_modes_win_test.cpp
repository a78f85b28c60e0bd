// Starts the real zarerodi.scr with real command lines and checks what each start mode shows.
#include <gtest/gtest.h>

#include <string>

#include "zarerodi/shell/tests/saver_process_win.h"

namespace {

constexpr char kUsageTitle[] = "Solavintra ZareRodi Usage";
constexpr char kUsageText[] =
    "SYNTAX:\n\nZarerodi [parameter:handle]\n\n/p:handle\n\tPreview Mode:\n\thandle= Parent window "
    "handle (decimal ascii)\n\tto insert the preview child window.\n/c\n\tPopup the Configuration "
    "window,\n\tValues are stored in Window's Registry.\n/s\n\tScreensaver Mode.\n/r\n\tStandard "
    "Window Operation.";

struct ArgumentsCase {
  const char* name;
  const char* arguments;  // behind the quoted program path
};

std::string CaseName(const testing::TestParamInfo<ArgumentsCase>& info) { return info.param.name; }

// Anything but a known option letter behind / or - gives the usage box, English whatever
// the layout, and exit code 0.
constexpr ArgumentsCase kUsageCases[] = {
    {"UnknownOption", " /x"},       {"SlashAlone", " /"},          {"LetterWithoutSlash", " s"},
    {"WordWithoutSlash", " x"},     {"UnterminatedQuote", " \"/s"}, {"DashUnknown", " -q"},
};

class UsageBoxTest : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(UsageBoxTest, ShowsSyntaxAndEndsWithZero) {
  RunningProcess saver{};
  ASSERT_TRUE(StartSaver(GetParam().arguments, &saver));
  MessageBoxSeen box{};
  ASSERT_TRUE(WaitForProcessBox(saver, 10000, &box));
  EXPECT_EQ(box.title, kUsageTitle);
  EXPECT_EQ(box.text, kUsageText);
  EXPECT_FALSE(BoxHasIcon(box.window));
  EXPECT_EQ(GetWindow(box.window, GW_OWNER), nullptr);
  EXPECT_TRUE(PressDialogButton(box.window, IDOK, 5000));
  EXPECT_EQ(EndOfProcess(saver, 5000), 0);
}

INSTANTIATE_TEST_SUITE_P(Arguments, UsageBoxTest, testing::ValuesIn(kUsageCases), CaseName);

HWND DestroyedWindowHandle() {
  HWND window = CreateWindowA("STATIC", "gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(window);
  return window;
}

struct NoPreviewCase {
  const char* name;
  std::string arguments;
};

// A missing, non-numeric, zero, too long, desktop or dead host handle, behind a colon or as
// the next argument: the "NO Preview" box, then exit code 1 (OK).
TEST(NoPreview, EveryInvalidHandleShowsBoxAndEndsWithOne) {
  const std::string dead = std::to_string(reinterpret_cast<UINT_PTR>(DestroyedWindowHandle()));
  const std::string desktop = std::to_string(reinterpret_cast<UINT_PTR>(GetDesktopWindow()));
  const NoPreviewCase cases[] = {
      {"NoHandle", " /p"},
      {"DeadHandleGluedToOption", " /p:" + dead},
      {"ZeroHandle", " /p 0"},
      {"NotANumber", " /p window"},
      {"DestroyedWindow", " -P " + dead},
      {"NothingBehindColon", " /p:"},
      {"ZeroBehindColon", " /p:0"},
      {"LettersBehindDigits", " /p:" + desktop + "a"},
      {"ElevenDigitsBehindColon", " /p:0" + std::to_string(4294967295u)},
      {"DesktopBehindColon", " -P:" + desktop},
      {"DesktopSeparate", " /p " + desktop},
  };
  for (const NoPreviewCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunningProcess saver{};
    ASSERT_TRUE(StartSaver(c.arguments, &saver));
    MessageBoxSeen box{};
    ASSERT_TRUE(WaitForProcessBox(saver, 10000, &box));
    EXPECT_EQ(box.title, "NO Preview");
    EXPECT_EQ(box.text, "Invalida Parent Window Handle");
    EXPECT_TRUE(PressDialogButton(box.window, IDOK, 5000));
    EXPECT_EQ(EndOfProcess(saver, 5000), 1);
  }
}

// The saver window covers the whole virtual screen as a borderless popup.
void ExpectFullScreenSaver(HWND saver) {
  ASSERT_NE(saver, nullptr);
  const LONG style = GetWindowLongA(saver, GWL_STYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & WS_CAPTION);
  EXPECT_FALSE(style & WS_THICKFRAME);
  RECT rect;
  GetWindowRect(saver, &rect);
  EXPECT_EQ(rect.left, GetSystemMetrics(SM_XVIRTUALSCREEN));
  EXPECT_EQ(rect.top, GetSystemMetrics(SM_YVIRTUALSCREEN));
  EXPECT_EQ(rect.right - rect.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
  EXPECT_EQ(rect.bottom - rect.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));
  RECT client;
  GetClientRect(saver, &client);
  EXPECT_EQ(client.right, rect.right - rect.left);
  EXPECT_EQ(client.bottom, rect.bottom - rect.top);
}

// Every spelling of the saver option, also with words behind it or a comma as separator.
constexpr ArgumentsCase kSaverCases[] = {
    {"SlashS", " /s"},          {"DashUpperS", " -S"},          {"ScreenWord", " /Screen"},
    {"FurtherWords", " /s and more"}, {"CommaSeparated", ",/s"}, {"QuotedOption", " \"/s\""},
};

class SaverStartTest : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(SaverStartTest, CoversScreenAndEndsOnClose) {
  PlacePointer(400, 400);
  RunningProcess saver{};
  ASSERT_TRUE(StartSaver(GetParam().arguments, &saver));
  HWND window = WaitForSaverWindow(saver, nullptr, 10000);
  ExpectFullScreenSaver(window);
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(EndOfProcess(saver, 10000), 0);
}

INSTANTIATE_TEST_SUITE_P(Arguments, SaverStartTest, testing::ValuesIn(kSaverCases), CaseName);

class SaverRun : public testing::Test {
 protected:
  void SetUp() override {
    PlacePointer(500, 500);
    ASSERT_TRUE(StartSaver(" /s", &saver_));
    window_ = WaitForSaverWindow(saver_, nullptr, 10000);
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(BringToFront(window_));
  }
  void TearDown() override {
    if (saver_.process != nullptr) EndOfProcess(saver_, 100);
  }
  // For what must not end the saver: a while with no end is all there is to see.
  bool StillRunning(DWORD milliseconds) {
    PumpMessagesFor(milliseconds);
    return WaitForSingleObject(saver_.process, 0) == WAIT_TIMEOUT;
  }
  RunningProcess saver_{};
  HWND window_ = nullptr;
};

TEST_F(SaverRun, HidesPointer) {
  CURSORINFO cursor{};
  cursor.cbSize = sizeof cursor;
  EXPECT_TRUE(
      WaitUntil([&] { return GetCursorInfo(&cursor) && (cursor.flags & CURSOR_SHOWING) == 0; }));
  ASSERT_TRUE(GetCursorInfo(&cursor));
  EXPECT_EQ(cursor.flags & CURSOR_SHOWING, 0u);
}

TEST_F(SaverRun, FirstKeyMessageIgnoredSecondEnds) {
  const BYTE scan = static_cast<BYTE>(MapVirtualKeyA(VK_SHIFT, 0));
  keybd_event(VK_SHIFT, scan, 0, 0);
  EXPECT_TRUE(StillRunning(800));
  keybd_event(VK_SHIFT, scan, KEYEVENTF_KEYUP, 0);
  EXPECT_EQ(EndOfProcess(saver_, 5000), 0);
}

TEST_F(SaverRun, FirstClickIgnoredSecondEnds) {
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  EXPECT_TRUE(StillRunning(800));
  mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
  mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
  EXPECT_EQ(EndOfProcess(saver_, 5000), 0);
}

TEST_F(SaverRun, EscapeCountsAsKey) {
  PressKey(VK_ESCAPE);  // down is forgiven, up ends: ESC must not be taken as a dialog command
  EXPECT_EQ(EndOfProcess(saver_, 5000), 0);
}

struct Point {
  int x, y;
};

struct PointerCase {
  const char* name;
  Point inside[3];  // moves that must not end the saver (first one records the position)
  Point beyond;     // the move that must end it
};

// 100 pixels of allowance around the first position, in every direction.
constexpr PointerCase kPointerCases[] = {
    {"RightThenFarRight", {{500, 500}, {600, 500}, {550, 450}}, {601, 500}},
    {"LeftThenFarLeft", {{500, 500}, {400, 500}, {450, 590}}, {399, 500}},
    {"UpThenFarUp", {{500, 500}, {500, 400}, {520, 480}}, {500, 399}},
    {"DownThenFarDown", {{500, 500}, {500, 600}, {590, 590}}, {500, 601}},
};

class PointerDeadZoneTest : public SaverRun, public testing::WithParamInterface<PointerCase> {};

TEST_P(PointerDeadZoneTest, EndsOnlyBeyond100Pixels) {
  for (const Point& p : GetParam().inside) {
    SetCursorPos(p.x, p.y);
    ASSERT_TRUE(StillRunning(300)) << p.x << "," << p.y;
  }
  SetCursorPos(GetParam().beyond.x, GetParam().beyond.y);
  EXPECT_EQ(EndOfProcess(saver_, 5000), 0);
}

INSTANTIATE_TEST_SUITE_P(Moves, PointerDeadZoneTest, testing::ValuesIn(kPointerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaverRun, DeactivationEnds) {
  HWND other = CreateWindowA("STATIC", "other", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, nullptr,
                             nullptr, nullptr, nullptr);
  SetForegroundWindow(other);
  EXPECT_EQ(EndOfProcess(saver_, 5000), 0);
  DestroyWindow(other);
}

// The preview once it has become a visible child of the host.
HWND WaitForChild(HWND host, DWORD timeoutMs) {
  HWND child = nullptr;
  const bool shown = WaitUntil([&] {
    child = FindWindowExA(host, nullptr, nullptr, nullptr);
    return child != nullptr && IsWindowVisible(child) &&
           (GetWindowLongA(child, GWL_STYLE) & WS_CHILD) != 0;
  }, timeoutMs);
  return shown ? child : nullptr;
}

class PreviewTest : public testing::Test {
 protected:
  void SetUp() override {
    host_ = MakeHostWindow("preview host", 240, 180);
    ASSERT_NE(host_, nullptr);
    // In front and active before the preview starts: the preview closes when activation moves.
    ASSERT_TRUE(BringToFront(host_));
    ASSERT_TRUE(WaitUntil([&] { return GetActiveWindow() == host_ && GetFocus() == host_; }));
    ASSERT_TRUE(StartSaver(" /p " + std::to_string(reinterpret_cast<UINT_PTR>(host_)), &saver_));
    child_ = WaitForChild(host_, 10000);
    ASSERT_NE(child_, nullptr);
  }
  void TearDown() override {
    if (saver_.process != nullptr) EndOfProcess(saver_, 100);
    if (IsWindow(host_)) DestroyWindow(host_);
  }
  HWND host_ = nullptr;
  HWND child_ = nullptr;
  RunningProcess saver_{};
};

TEST_F(PreviewTest, ChildCoversHostClientArea) {
  DWORD processId = 0;
  GetWindowThreadProcessId(child_, &processId);
  EXPECT_EQ(processId, saver_.processId);
  EXPECT_EQ(GetWindowLongA(child_, GWL_STYLE) & (WS_CHILD | WS_CAPTION | WS_POPUP), WS_CHILD | 0);
  RECT rect;
  GetWindowRect(child_, &rect);
  MapWindowPoints(nullptr, host_, reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(rect.left, -2);
  EXPECT_EQ(rect.top, -2);
  EXPECT_EQ(rect.right, 242);
  EXPECT_EQ(rect.bottom, 182);
  // Wine does not put a child's drawing on the screen when the child belongs to another
  // process than its parent; the frames inside a host are checked with both in one process.
  // Here the preview must only keep running: a while with no end is all there is to see.
  PumpMessagesFor(500);
  EXPECT_TRUE(IsWindow(child_));
  PostMessageA(child_, WM_CLOSE, 0, 0);
  EXPECT_EQ(EndOfProcess(saver_, 10000), 0);
}

TEST_F(PreviewTest, EndsWhenHostCloses) {
  // The preview runs a while before its host goes, as when the display settings close.
  PumpMessagesFor(500);
  DestroyWindow(host_);
  EXPECT_EQ(EndOfProcess(saver_, 10000), 0);
}

// /p:HANDLE, as the display settings start a preview: the child inside that window.
TEST(PreviewColonForm, ChildInsideNamedHost) {
  HWND host = MakeHostWindow("preview host", 240, 180);
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(BringToFront(host));
  RunningProcess saver{};
  ASSERT_TRUE(StartSaver(" /p:" + std::to_string(reinterpret_cast<UINT_PTR>(host)), &saver));
  HWND child = WaitForChild(host, 10000);
  ASSERT_NE(child, nullptr);
  DWORD processId = 0;
  GetWindowThreadProcessId(child, &processId);
  EXPECT_EQ(processId, saver.processId);
  DestroyWindow(host);
  EXPECT_EQ(EndOfProcess(saver, 10000), 0);
}

struct ConfigureCase {
  const char* name;
  const char* arguments;
  bool ownerGiven;  // the handle of a second test window follows the option
};

// /c alone, or naming no window, uses the foreground window as owner; /c HANDLE and /c:HANDLE
// use HANDLE.
constexpr ConfigureCase kConfigureCases[] = {
    {"Alone", " /c", false},
    {"GluedDigitsNamingNoWindow", " /c:1234", false},
    {"NothingBehindColon", " /c:", false},
    {"UpperCase", " -C", false},
    {"OwnerHandle", " /c ", true},
    {"OwnerHandleBehindColon", " /c:", true},
    {"OwnerHandleBehindUpperColon", " -C:", true},
};

class ConfigureStartTest : public testing::TestWithParam<ConfigureCase> {};

TEST_P(ConfigureStartTest, DialogOwnedAsAsked) {
  HWND front = MakeHostWindow("front window", 200, 100);
  HWND named = MakeHostWindow("named owner", 200, 100);
  ASSERT_TRUE(BringToFront(front));
  std::string arguments = GetParam().arguments;
  if (GetParam().ownerGiven) arguments += std::to_string(reinterpret_cast<UINT_PTR>(named));
  RunningProcess saver{};
  ASSERT_TRUE(StartSaver(arguments, &saver));
  HWND dialog = WaitForSaverWindow(saver, "Configure Solavintra Vuzivivi", 10000);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), GetParam().ownerGiven ? named : front);
  PostMessageA(dialog, WM_CLOSE, 0, 0);
  EXPECT_EQ(EndOfProcess(saver, 10000), 0);
  DestroyWindow(front);
  DestroyWindow(named);
}

INSTANTIATE_TEST_SUITE_P(Arguments, ConfigureStartTest, testing::ValuesIn(kConfigureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// /r and /d, either case: the playing window with its menu, titled by the frame rate.
constexpr ArgumentsCase kPlayCases[] = {{"SlashR", " /r"}, {"DashUpperD", " -D"}, {"Run", " /run"}};

class PlayStartTest : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(PlayStartTest, MenuAndFrameRateTitle) {
  RunningProcess saver{};
  ASSERT_TRUE(StartSaver(GetParam().arguments, &saver));
  HWND window = WaitForSaverWindow(saver, "Murdaso Launcher", 10000);
  ASSERT_NE(window, nullptr);
  EXPECT_NE(GetMenu(window), nullptr);
  EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_CAPTION);
  EXPECT_EQ(WaitForSaverWindow(saver, "fps = ", 2500), window);
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(EndOfProcess(saver, 10000), 0);
}

INSTANTIATE_TEST_SUITE_P(Arguments, PlayStartTest, testing::ValuesIn(kPlayCases), CaseName);

}  // namespace
