// The saver on a 3840x2160 screen: ctest runs this program on a display of that size.
#include <gtest/gtest.h>

#include "zarerodi/shell/tests/saver_process_win.h"

namespace {

int ChangedPixels(const ScreenCapture& a, const ScreenCapture& b) {
  int changed = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) changed += a.pixels[i] != b.pixels[i];
  return changed;
}

TEST(BigScreen, SaverCoversWholeScreenAndDrawsEverywhere) {
  ASSERT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 3840);
  ASSERT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 2160);
  PlacePointer(1000, 1000);
  RunningProcess saver{};
  ASSERT_TRUE(StartSaver(" /s", &saver));
  HWND window = WaitForSaverWindow(saver, nullptr, 15000);
  ASSERT_NE(window, nullptr);
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 3840);
  EXPECT_EQ(client.bottom, 2160);
  // The saver's animation thread runs at idle priority: on a loaded machine its frames may
  // stand still for many seconds, so the deadlines are generous; what is waited for ends them.
  constexpr DWORD kPaintedMs = 60000, kMovingMs = 60000;
  // Before its first frame the saver window shows the dialog's grey; in every quarter of the
  // screen, the far bottom-right one included, the frames must paint over it.
  const uint32_t grey = GetSysColor(COLOR_3DFACE);
  const uint32_t greyRgb = ((grey & 0xFF) << 16) | (grey & 0xFF00) | ((grey >> 16) & 0xFF);
  const RECT quarters[] = {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}, {0, 1080, 1920, 2160},
                           {1920, 1080, 3840, 2160}};
  const DWORD paintStart = GetTickCount();
  for (const RECT& q : quarters) {
    const DWORD spent = GetTickCount() - paintStart;
    ScreenCapture capture;
    int greyPixels = 0;
    EXPECT_TRUE(WaitUntil([&] {
      if (!CaptureScreenArea(q.left, q.top, q.right - q.left, q.bottom - q.top, &capture))
        return false;
      greyPixels = 0;
      for (uint32_t pixel : capture.pixels) greyPixels += pixel == greyRgb;
      return greyPixels < static_cast<int>(capture.pixels.size()) / 100;
    }, spent < kPaintedMs ? kPaintedMs - spent : 0)) << q.left << "," << q.top << ": " << greyPixels << " grey pixels";
  }
  // And the frames move.
  ScreenCapture first, later;
  ASSERT_TRUE(CaptureScreenArea(0, 0, 3840, 2160, &first));
  EXPECT_TRUE(WaitUntil([&] {
    return CaptureScreenArea(0, 0, 3840, 2160, &later) && ChangedPixels(first, later) > 1000;
  }, kMovingMs)) << "the frames stand still";
  EXPECT_TRUE(SaveScreenshot("zarerodi_saver_3840x2160"));
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(EndOfProcess(saver, 15000), 0);
}

}  // namespace
