// What the animation windows show where no frame reaches: the columns past the last whole
// group of 4, and the whole window while no frame is drawn. Black, never the dialog's grey.
#include <gtest/gtest.h>

#include <string>

#include "zarerodi/shell/animation_thread_win.h"
#include "common/testing/wine_testing_win.h"
#include "zarerodi/shell/main_window_win.h"
#include "zarerodi/shell/start_state_win.h"
#include "zarerodi/shell/tests/window_fixture_win.h"
#include "zarerodi/engine/animation.h"

namespace {

uint32_t GreyRgb() {
  const COLORREF grey = GetSysColor(COLOR_3DFACE);
  return (uint32_t{GetRValue(grey)} << 16) | (uint32_t{GetGValue(grey)} << 8) | GetBValue(grey);
}

int CountColour(const ScreenCapture& capture, uint32_t rgb) {
  int count = 0;
  for (uint32_t pixel : capture.pixels) count += pixel == rgb;
  return count;
}

// Columns [first, capture.width) of every row are black.
bool BlackFromColumn(const ScreenCapture& capture, int first) {
  for (int y = 0; y < capture.height; ++y)
    for (int x = first; x < capture.width; ++x)
      if (capture.pixels[static_cast<size_t>(y) * capture.width + x] != 0) return false;
  return true;
}

// Something else drew over the window (a window moved away without a repaint): the frames
// must paint over all of it.
void SpoilWithGrey(HWND window) {
  HDC dc = GetDC(window);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
  ReleaseDC(window, dc);
}

// Waits until the area has no grey left and its columns from `blackFrom` on are black.
bool WaitForCoveredArea(HWND window, int blackFrom, ScreenCapture* capture) {
  return WaitUntil([&] {
    return CaptureClientArea(window, capture) && CountColour(*capture, GreyRgb()) == 0 &&
           BlackFromColumn(*capture, blackFrom);
  });
}

// Ends the animation thread, as when its frame blocks cannot be had, and waits until it has
// gone: no frame is drawn after that. (A pause between frames shows no sign of having begun.)
bool EndAnimation() {
  RequestStop();
  return WaitUntil([] { return WaitForSingleObject(animationThread, 0) == WAIT_OBJECT_0; });
}

// Client widths 1 to 3 columns past the last whole group of 4, in one window.
constexpr int kStripWidths[] = {801, 1022, 1023};

class PlayStripTest : public WindowThreadTest {};

TEST_F(PlayStripTest, ColumnsPastTheFrameAreBlack) {
  HWND window = StartMainWindow(StartMode::Play);
  ASSERT_NE(window, nullptr);
  for (int width : kStripWidths) {
    SCOPED_TRACE(width);
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    SetWindowPos(window, nullptr, 0, 0, width + (outer.right - outer.left) - client.right,
                 400 + (outer.bottom - outer.top) - client.bottom, SWP_NOMOVE | SWP_NOZORDER);
    WaitUntil([&] { return GetClientRect(window, &client) && client.right == width; });
    ASSERT_EQ(client.right, width);
    SpoilWithGrey(window);
    ScreenCapture capture;
    EXPECT_TRUE(WaitForCoveredArea(window, width & ~3, &capture))
        << CountColour(capture, GreyRgb()) << " grey pixels";
  }
}

class PreviewEdgeTest : public PreviewHostTest {
 protected:
  // A host 203 wide: the preview child is 207 wide from column -2, its frame 204 wide, so
  // the host's last column is past the frame.
  void SetUp() override { StartPreviewIn("edge host", 203, 150); }
};

TEST_F(PreviewEdgeTest, HostsLastColumnIsBlack) {
  SpoilWithGrey(child_);
  ScreenCapture capture;
  EXPECT_TRUE(WaitForCoveredArea(host_, 202, &capture))
      << CountColour(capture, GreyRgb()) << " grey pixels";
}

TEST_F(PreviewEdgeTest, RepaintWithoutFramesIsBlack) {
  ASSERT_TRUE(EndAnimation());
  SpoilWithGrey(child_);
  RedrawWindow(child_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  ScreenCapture capture;
  EXPECT_TRUE(WaitForCoveredArea(host_, 0, &capture))
      << CountColour(capture, GreyRgb()) << " grey pixels";
}

class SaverEdgeTest : public WindowThreadTest {};

// With no frame drawn, as when the frame blocks cannot be had, the saver is a black screen.
TEST_F(SaverEdgeTest, RepaintWithoutFramesIsBlack) {
  SetCursorPos(600, 600);
  HWND window = StartMainWindow(StartMode::Saver);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(EndAnimation());
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  ScreenCapture capture;
  EXPECT_TRUE(WaitForCoveredArea(window, 0, &capture))
      << CountColour(capture, GreyRgb()) << " grey pixels";
}

}  // namespace
