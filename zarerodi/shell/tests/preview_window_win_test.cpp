// The preview inside a host window, both in the test process so that Wine shows the frames.
#include <gtest/gtest.h>

#include "common/testing/wine_testing_win.h"
#include "zarerodi/shell/main_window_win.h"
#include "zarerodi/shell/start_state_win.h"
#include "zarerodi/shell/tests/window_fixture_win.h"
#include "zarerodi/shell/animation_thread_win.h"

namespace {

// Indexes b by the size of a, so b must hold at least as many pixels. Both captures here are of
// the same host's client area.
int CountChanged(const ScreenCapture& a, const ScreenCapture& b) {
  int changed = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) changed += a.pixels[i] != b.pixels[i];
  return changed;
}

class PreviewWindow : public PreviewHostTest {
 protected:
  // The host size is repeated in the white-pixel limit of AnimatesInsideHost, so change both
  // together.
  void SetUp() override { StartPreviewIn("preview host", 200, 150); }
};

int CountWhite(const ScreenCapture& capture) {
  int white = 0;
  for (uint32_t pixel : capture.pixels) white += pixel == 0xFFFFFF;
  return white;
}

TEST_F(PreviewWindow, AnimatesInsideHost) {
  // The host's white background gets covered, and the picture keeps moving.
  ScreenCapture covered;
  // The limit is 200 * 150 / 100 = 300 pixels, one percent of the host. A failed capture only
  // means another try.
  EXPECT_TRUE(WaitUntil([&] {
    return CaptureClientArea(host_, &covered) && CountWhite(covered) < 200 * 150 / 100;
  }, 10000)) << CountWhite(covered) << " white pixels";
  ScreenCapture later;
  // Compares with the capture that ended the wait above, so the change must come after the host
  // was covered.
  EXPECT_TRUE(WaitUntil([&] {
    return CaptureClientArea(host_, &later) && CountChanged(covered, later) > 50;
  }, 10000)) << "the picture stands still";
  EXPECT_TRUE(SaveScreenshot("zarerodi_preview_in_host"));
}

TEST_F(PreviewWindow, CloseStopsAnimationFirst) {
  PostMessageA(child_, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitForWindowThread(10000));
  // A wait of 0 ms only asks whether the animation thread has already ended, so ending it after
  // the window thread would fail here.
  EXPECT_EQ(WaitForSingleObject(animationThread, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_FALSE(IsWindow(child_));
}

}  // namespace
