// Runs the program's own windows on a second thread of the test process, so a test can look
// at the engine state and the window side while the real window runs.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "zarerodi/shell/command_line.h"

class WindowThreadTest : public testing::Test {
 protected:
  void TearDown() override;
  // Starts RunMainWindow in `mode` on its own thread and waits for the window.
  HWND StartMainWindow(StartMode mode);
  // Starts RunMainWindow in `mode` with this host window; returns at once.
  void StartMainWindowWithHost(StartMode mode, HWND host);
  // Starts RunConfigDialog on its own thread and waits for the dialog.
  HWND StartConfigDialog(bool spanish);
  // Waits until the window thread has returned; false after the timeout.
  bool WaitForWindowThread(DWORD timeoutMs);
  bool WindowThreadRunning();
  DWORD WindowThreadId() const { return threadId_; }

 private:
  HWND StartThread(LPTHREAD_START_ROUTINE routine, const char* title);
  HANDLE thread_ = nullptr;
  DWORD threadId_ = 0;
};

// The preview inside a host window of the test process, in front and active before the
// preview starts: the preview closes when its activation changes.
class PreviewHostTest : public WindowThreadTest {
 protected:
  // Makes the host with this client size, starts the preview in it and waits for the child.
  void StartPreviewIn(const char* title, int clientWidth, int clientHeight);
  void TearDown() override;
  HWND host_ = nullptr;
  HWND child_ = nullptr;
};

// Blocks the animation thread for the length of a scope, so a test can read whole shells. The
// thread may stand anywhere, even holding a lock the window side needs: read memory only, and
// handle no messages, in the scope.
class AnimationPause {
 public:
  AnimationPause();
  ~AnimationPause();
};

// Waits until the running animation thread has ended the frame it is in: whatever it did before
// the call is then complete. False after the timeout.
bool WaitForFrameEnd(DWORD timeoutMs = 5000);
