// The preview inside a host window, both in the test process so that Wine shows the frames.
#include <gtest/gtest.h>

#include "common/testing/wine_testing_win.h"
#include "zarerodi/shell/main_window_win.h"
#include "zarerodi/shell/start_state_win.h"
#include "zarerodi/shell/tests/window_fixture_win.h"
#include "zarerodi/shell/animation_thread_win.h"

namespace {

int CountChanged(const ScreenCapture& a, const ScreenCapture& b) {
  int changed = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) changed += a.pixels[i] != b.pixels[i];
  return changed;
}

class PreviewWindow : public WindowThreadTest {
 protected:
  void SetUp() override {
    host_ = MakeHostWindow("preview host", 200, 150);
    ASSERT_NE(host_, nullptr);
    // In front and active before the preview starts: the preview closes when its activation
    // changes.
    ASSERT_TRUE(BringToFront(host_));
    ASSERT_TRUE(WaitUntil([&] { return GetActiveWindow() == host_ && GetFocus() == host_; }));
    hostWindow = host_;
    StartMainWindowWithHost(StartMode::Preview, host_);
    ASSERT_TRUE(WaitUntil(
        [&] { return (child_ = FindWindowExA(host_, nullptr, nullptr, nullptr)) != nullptr; },
        10000));
  }
  void TearDown() override {
    if (IsWindow(child_)) PostMessageA(child_, WM_CLOSE, 0, 0);
    WindowThreadTest::TearDown();
    if (IsWindow(host_)) DestroyWindow(host_);
  }
  HWND host_ = nullptr;
  HWND child_ = nullptr;
};

int CountWhite(const ScreenCapture& capture) {
  int white = 0;
  for (uint32_t pixel : capture.pixels) white += pixel == 0xFFFFFF;
  return white;
}

TEST_F(PreviewWindow, AnimatesInsideHost) {
  // The host's white background gets covered, and the picture keeps moving.
  ScreenCapture covered;
  EXPECT_TRUE(WaitUntil([&] {
    return CaptureClientArea(host_, &covered) && CountWhite(covered) < 200 * 150 / 100;
  }, 10000)) << CountWhite(covered) << " white pixels";
  ScreenCapture later;
  EXPECT_TRUE(WaitUntil([&] {
    return CaptureClientArea(host_, &later) && CountChanged(covered, later) > 50;
  }, 10000)) << "the picture stands still";
  EXPECT_TRUE(SaveScreenshot("zarerodi_preview_in_host"));
}

TEST_F(PreviewWindow, CloseStopsAnimationFirst) {
  PostMessageA(child_, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitForWindowThread(10000));
  EXPECT_EQ(WaitForSingleObject(animationThread, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_FALSE(IsWindow(child_));
}

}  // namespace
