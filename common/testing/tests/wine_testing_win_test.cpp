// The helpers against real windows, message boxes and processes.
#include "common/testing/wine_testing_win.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <thread>

namespace {

// The style is both added to the box's flags and expected back as iconStyle, so it may hold
// nothing but an icon flag.
struct IconCase {
  const char* name;
  UINT style;
};
void PrintTo(const IconCase& c, std::ostream* out) { *out << c.name; }
// MessageBoxA's four icon flags and none.
constexpr IconCase kIconCases[] = {{"Exclamation", MB_ICONEXCLAMATION},
                                   {"Hand", MB_ICONHAND},
                                   {"Question", MB_ICONQUESTION},
                                   {"Asterisk", MB_ICONASTERISK},
                                   {"NoIcon", 0}};

class MessageBoxHelpers : public testing::TestWithParam<IconCase> {};

// MessageBoxA blocks its thread until a button is pressed, so the box thread waits while this one
// finds the box, checks its contents and presses Cancel. The answer then shows that the press
// reached the right button.
TEST_P(MessageBoxHelpers, FindReadAndClose) {
  const UINT style = GetParam().style;
  HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50,
                               nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  int answer = 0;
  // The box runs on another thread, as a program's would; this thread reads and closes it.
  HWND ownerForBox = owner;
  std::thread boxThread([&] {
    // The literals are split after \xED because "a" is a hex digit and would be read as part of
    // the escape.
    answer = MessageBoxA(ownerForBox, "Fecha \xF3 d\xED" "a", "T\xEDtulo", MB_OKCANCEL | style);
  });
  MessageBoxSeen seen{};
  bool found = WaitForMessageBox(owner, 5000, &seen);
  if (found) {
    EXPECT_EQ(seen.text, "Fecha \xF3 d\xED" "a");
    EXPECT_EQ(seen.title, "T\xEDtulo");
    EXPECT_EQ(seen.iconStyle, style);
    EXPECT_TRUE(PressDialogButton(seen.window, IDCANCEL, 5000));
  }
  // Joined before answer is read and before any ASSERT can leave the test: destroying a
  // std::thread that is still joinable ends the process.
  boxThread.join();
  DestroyWindow(owner);
  ASSERT_TRUE(found);
  EXPECT_EQ(answer, IDCANCEL);
}

INSTANTIATE_TEST_SUITE_P(Icons, MessageBoxHelpers, testing::ValuesIn(kIconCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MessageBoxHelpers, NoBoxTimesOut) {
  HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50,
                               nullptr, nullptr, nullptr, nullptr);
  MessageBoxSeen seen{};
  DWORD start = GetTickCount();
  EXPECT_FALSE(WaitForMessageBox(owner, 200, &seen));
  // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0xB8 gives
  // 0xC8, which is 200.
  EXPECT_GE(GetTickCount() - start, 200u);
  DestroyWindow(owner);
}

// A window whose every posted WM_USER counts; the count is what the waits below look at.
LRESULT CALLBACK CountUserMessages(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The count lives in the window's user data, which starts at 0, so no global is needed.
  if (message == WM_USER)
    SetWindowLongPtrA(window, GWLP_USERDATA, GetWindowLongPtrA(window, GWLP_USERDATA) + 1);
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(WaitHelpers, WaitUntilPumpsUntilTheConditionHolds) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = CountUserMessages;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "IxzWaitProbe";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, "IxzWaitProbe", "wait", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  // Only pumping this thread's messages lets the count grow.
  PostMessageA(window, WM_USER, 0, 0);
  // Two messages, so dispatching a single one is not enough for the condition to hold.
  PostMessageA(window, WM_USER, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return GetWindowLongPtrA(window, GWLP_USERDATA) == 2; }, 5000));
  // A condition that never holds: false, and not before the timeout.
  const DWORD start = GetTickCount();
  EXPECT_FALSE(WaitUntil([] { return false; }, 200));
  EXPECT_GE(GetTickCount() - start, 200u);
  DestroyWindow(window);
}

TEST(ProcessHelpers, ExitCodeReturned) {
  DWORD exitCode = 0;
  // 7 differs from the initial 0, so the check also shows that exitCode was really written.
  ASSERT_TRUE(RunProcess("cmd.exe /c exit 7", 20000, &exitCode));
  EXPECT_EQ(exitCode, 7u);
}

// Started by TimeoutTerminates with this variable set, the program only sleeps.
constexpr char kSleeperVariable[] = "IXZ_TESTING_SLEEPER";
// The initializer runs before main gets to the tests, so the child copy of this program sleeps
// instead of running the tests and starting children of its own.
const bool kSleeper = [] {
  // With no buffer the call returns the size needed, 2 for "1" and its terminator, and 0 when the
  // variable is not set.
  if (GetEnvironmentVariableA(kSleeperVariable, nullptr, 0) == 0) return false;
  // Far longer than the 300 ms timeout and the 5 s watch together, so an end seen by the test
  // comes from termination; still finite, so a stray child goes away by itself.
  Sleep(60000);
  ExitProcess(0);
}();

TEST(ProcessHelpers, TimeoutTerminates) {
  // Quoted because the path may contain spaces.
  std::string line = "\"" + OwnProgramPath() + "\"";
  RunningProcess running{};
  // Set only around the start: the child takes its copy of the environment when created, and
  // processes started later must not sleep.
  SetEnvironmentVariableA(kSleeperVariable, "1");
  bool started = StartProcess(line.c_str(), &running);
  SetEnvironmentVariableA(kSleeperVariable, nullptr);
  ASSERT_TRUE(started);
  HANDLE watch = nullptr;
  // A handle of the test's own, so the process can still be watched whatever WaitForProcess does
  // with the one in running. SYNCHRONIZE is all that waiting needs.
  DuplicateHandle(GetCurrentProcess(), running.process, GetCurrentProcess(), &watch, SYNCHRONIZE,
                  FALSE, 0);
  DWORD exitCode = 0;
  EXPECT_FALSE(WaitForProcess(running, 300, &exitCode));
  EXPECT_EQ(WaitForSingleObject(watch, 5000), WAIT_OBJECT_0) << "still running after the timeout";
  CloseHandle(watch);
}

// Paints a picture that shows up mistakes: three unequal color components reveal swapped channels,
// and one red pixel at (3, 2) reveals swapped coordinates or rows in the wrong order.
LRESULT CALLBACK PaintSolid(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(RGB(10, 120, 230));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    // After the fill, which would otherwise cover it.
    SetPixel(dc, 3, 2, RGB(255, 0, 0));
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(CaptureHelpers, ClientPixelsAndBmpFile) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = PaintSolid;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "IxzCaptureProbe";
  RegisterClassA(&windowClass);
  // Topmost, so other windows are less likely to cover the pixels read from the screen. The border
  // makes the client area smaller than 64 by 48, so capturing the whole window would fail the size
  // checks.
  HWND window = CreateWindowExA(WS_EX_TOPMOST, "IxzCaptureProbe", "probe",
                                WS_POPUP | WS_VISIBLE | WS_BORDER, 40, 30, 64, 48, nullptr,
                                nullptr, windowClass.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  UpdateWindow(window);
  // What the window painted reaches the screen a little later.
  ScreenCapture capture{};
  // Waits for the red pixel and the far corner, so that the whole area has arrived. The result is
  // not checked here, as the assertions below say which part is wrong.
  WaitUntil([&] {
    return CaptureClientArea(window, &capture) && PixelOf(capture, 3, 2) == RGB(255, 0, 0) &&
           PixelOf(capture, capture.width - 1, capture.height - 1) == RGB(10, 120, 230);
  });
  ASSERT_TRUE(CaptureClientArea(window, &capture));
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(capture.width, client.right);
  EXPECT_EQ(capture.height, client.bottom);
  EXPECT_EQ(PixelOf(capture, 3, 2), RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(capture, 4, 2), RGB(10, 120, 230));
  EXPECT_EQ(PixelOf(capture, capture.width - 1, capture.height - 1), RGB(10, 120, 230));
  // Valid columns end at width - 1; the first one past them must give CLR_INVALID.
  EXPECT_EQ(PixelOf(capture, capture.width, 0), CLR_INVALID);

  std::string path = ScreenshotPath("capture-probe");
  EXPECT_NE(path.find("\\screenshots\\capture-probe.bmp"), std::string::npos) << path;
  ASSERT_TRUE(WriteBmpFile(capture, path));
  FILE* in = std::fopen(path.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER header{};
  ASSERT_EQ(std::fread(&file, sizeof file, 1, in), 1u);
  ASSERT_EQ(std::fread(&header, sizeof header, 1, in), 1u);
  // The bottom row comes first; the red pixel is in row 2 from the top.
  std::fseek(in, file.bfOffBits + ((capture.width * 3 + 3) & ~3) * (capture.height - 1 - 2) + 3 * 3, SEEK_SET);
  // The seek above counts 3 bytes a pixel and pads rows to 4 bytes. For 62 by 46 pixels, a row of
  // 186 bytes takes 188, row 2 from the top is the stored row 43, and pixel 3 starts 9 bytes into
  // it.
  unsigned char bgr[3] = {};
  ASSERT_EQ(std::fread(bgr, 3, 1, in), 1u);
  std::fclose(in);
  DeleteFileA(path.c_str());
  // The letters "BM" read as a little-endian word.
  EXPECT_EQ(file.bfType, 0x4D42);
  EXPECT_EQ(header.biWidth, capture.width);
  // Positive, which in a BMP means that the rows are stored bottom-up, as the seek assumes.
  EXPECT_EQ(header.biHeight, capture.height);
  // BMP pixels are stored blue, green, red, so pure red reads 0, 0, 255.
  EXPECT_EQ(bgr[0], 0);
  EXPECT_EQ(bgr[1], 0);
  EXPECT_EQ(bgr[2], 255);
  DestroyWindow(window);
}

TEST(WindowHelpers, WaitForTopWindowByClassAndTitle) {
  HWND window = CreateWindowExA(0, "STATIC", "Ventana de prueba", WS_POPUP | WS_VISIBLE, 0, 0,
                                20, 20, nullptr, nullptr, nullptr, nullptr);
  // The window was created as "STATIC" with a longer title: the search must accept the registered
  // spelling of the class and the beginning of the title.
  EXPECT_EQ(WaitForTopWindow("Static", "Ventana de", GetCurrentProcessId(), 1000), window);
  EXPECT_EQ(WaitForTopWindow("Static", "Otra", 0, 100), nullptr);
  EXPECT_EQ(WaitForTopWindow("Button", "Ventana de", 0, 100), nullptr);
  DestroyWindow(window);
  // The first search again, now that the window is destroyed.
  EXPECT_EQ(WaitForTopWindow("Static", "Ventana de", GetCurrentProcessId(), 100), nullptr);
}

}  // namespace
