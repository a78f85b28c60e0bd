// /p with a number that names no usable host window: the real zarerodi.scr shows the
// "NO Preview" box and ends with exit code 1, however the box is closed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "zarerodi/shell/tests/saver_process_win.h"

namespace {

uint64_t NumberOf(HWND window) { return reinterpret_cast<UINT_PTR>(window); }

std::string Digits(uint64_t number, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*llu", width, static_cast<unsigned long long>(number));
  return text;
}

enum class Closing { OkButton, CloseMessage, CancelCommand, NoCommand };

struct RefusedCase {
  const char* name;
  uint64_t (*number)(HWND host);
  int digits;  // zero-padded to this many
  Closing closing;
};

constexpr uint64_t kTwoTo32 = uint64_t{1} << 32;

// The desktop window, numbers that wrap modulo 2^32 onto the desktop or onto a real host, and
// a real host written with eleven digits.
const RefusedCase kRefusedCases[] = {
    {"Desktop", [](HWND) { return NumberOf(GetDesktopWindow()); }, 1, Closing::OkButton},
    {"DesktopPlusTwoTo32", [](HWND) { return NumberOf(GetDesktopWindow()) + kTwoTo32; }, 1,
     Closing::OkButton},
    {"HostPlusTwoTo32", [](HWND host) { return NumberOf(host) + kTwoTo32; }, 1, Closing::OkButton},
    {"HostInElevenDigits", [](HWND host) { return NumberOf(host); }, 11, Closing::OkButton},
    {"DesktopBoxClosed", [](HWND) { return NumberOf(GetDesktopWindow()); }, 1, Closing::CloseMessage},
    {"DesktopBoxCancelled", [](HWND) { return NumberOf(GetDesktopWindow()); }, 1,
     Closing::CancelCommand},
    {"DesktopBoxAnsweredNo", [](HWND) { return NumberOf(GetDesktopWindow()); }, 1, Closing::NoCommand},
};

// One test over the table, like the other "NO Preview" cases: each case starts the saver.
TEST(PreviewHost, RefusedWithBoxAndExitCodeOne) {
  HWND host = MakeHostWindow("preview host", 240, 180);
  ASSERT_NE(host, nullptr);
  for (const RefusedCase& c : kRefusedCases) {
    SCOPED_TRACE(c.name);
    RunningProcess saver{};
    ASSERT_TRUE(StartSaver(" /p " + Digits(c.number(host), c.digits), &saver));
    MessageBoxSeen box{};
    ASSERT_TRUE(WaitForProcessBox(saver, 10000, &box));
    EXPECT_EQ(box.title, "NO Preview");
    EXPECT_EQ(box.text, "Invalida Parent Window Handle");
    // No preview child was put into the host.
    EXPECT_EQ(FindWindowExA(host, nullptr, nullptr, nullptr), nullptr);
    switch (c.closing) {
      case Closing::OkButton: EXPECT_TRUE(PressDialogButton(box.window, IDOK, 5000)); break;
      case Closing::CloseMessage: PostMessageA(box.window, WM_CLOSE, 0, 0); break;
      case Closing::CancelCommand: PostMessageA(box.window, WM_COMMAND, IDCANCEL, 0); break;
      case Closing::NoCommand: PostMessageA(box.window, WM_COMMAND, IDNO, 0); break;
    }
    EXPECT_EQ(EndOfProcess(saver, 5000), 1);
  }
  DestroyWindow(host);
}

// Ten digits are still a number: leading zeros do not make a host invalid.
TEST(PreviewHost, TenDigitsWithLeadingZerosAccepted) {
  HWND host = MakeHostWindow("preview host", 240, 180);
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(BringToFront(host));
  RunningProcess saver{};
  ASSERT_TRUE(StartSaver(" /p " + Digits(NumberOf(host), 10), &saver));
  HWND child = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] { return (child = FindWindowExA(host, nullptr, nullptr, nullptr)) != nullptr; }, 10000));
  DWORD processId = 0;
  GetWindowThreadProcessId(child, &processId);
  EXPECT_EQ(processId, saver.processId);
  PostMessageA(child, WM_CLOSE, 0, 0);
  EXPECT_EQ(EndOfProcess(saver, 10000), 0);
  DestroyWindow(host);
}

}  // namespace
