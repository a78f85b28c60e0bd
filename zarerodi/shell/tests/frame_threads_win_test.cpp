// The threads that share large frames, on a 7680x2160 screen with the real windows in this
// process: none while frames fit one 4K screen, a few once they are larger, at the animation
// thread's priority, and all of them gone when the animation thread has ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zarerodi/shell/animation_thread_win.h"
#include "common/testing/wine_testing_win.h"
#include "zarerodi/shell/frame_threads.h"
#include "zarerodi/shell/frame_threads_win.h"
#include "zarerodi/shell/main_window_win.h"
#include "zarerodi/shell/tests/window_fixture_win.h"

namespace {

int ExpectedWorkers() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return SaverFrameThreads(static_cast<int32_t>(info.dwNumberOfProcessors)) - 1;
}

bool WaitForWorkers(int count, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  DWORD ids[kMaxFrameThreads];
  while (WorkerThreadIds(ids, kMaxFrameThreads) != count) {
    if (GetTickCount() - start >= timeoutMs) return false;
    PumpMessagesFor(20);
  }
  return true;
}

// The workers, opened: threads of this process at the animation thread's priority.
std::vector<HANDLE> OpenWorkers(int priority) {
  DWORD ids[kMaxFrameThreads];
  const int count = WorkerThreadIds(ids, kMaxFrameThreads);
  std::vector<HANDLE> threads;
  for (int i = 0; i < count; ++i) {
    HANDLE thread = OpenThread(SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, ids[i]);
    EXPECT_NE(thread, nullptr) << ids[i];
    if (thread == nullptr) continue;
    EXPECT_EQ(GetProcessIdOfThread(thread), GetCurrentProcessId());
    EXPECT_EQ(GetThreadPriority(thread), priority);
    threads.push_back(thread);
  }
  return threads;
}

// The animation thread waits for its workers to end before it ends itself.
void ExpectEndedWithAnimation(const std::vector<HANDLE>& workers) {
  ASSERT_EQ(WaitForSingleObject(animationThread, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
  for (HANDLE worker : workers) {
    EXPECT_EQ(WaitForSingleObject(worker, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(worker);
  }
  DWORD ids[kMaxFrameThreads];
  EXPECT_EQ(WorkerThreadIds(ids, kMaxFrameThreads), 0);
}

// The title the frame-rate thread gives once a second: "fps = " and the frames of that second.
bool WaitForFramesShown(HWND window, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < timeoutMs) {
    char title[64] = {};
    GetWindowTextA(window, title, sizeof title);
    if (std::string(title).rfind("fps = ", 0) == 0 && std::atoi(title + 6) > 0) return true;
    PumpMessagesFor(20);
  }
  return false;
}

// Frames shown after this call: two updates of the frame-rate title, the second one counting
// only frames of a second that began after the call.
bool WaitForNewFrames(HWND window, DWORD timeoutMs) {
  for (int update = 0; update < 2; ++update) {
    SetWindowTextA(window, "");
    if (!WaitForFramesShown(window, timeoutMs)) return false;
  }
  return true;
}

std::vector<DWORD> WorkerIds() {
  DWORD ids[kMaxFrameThreads];
  const int count = WorkerThreadIds(ids, kMaxFrameThreads);
  return std::vector<DWORD>(ids, ids + (count < kMaxFrameThreads ? count : kMaxFrameThreads));
}

using FrameThreads = WindowThreadTest;

TEST_F(FrameThreads, SaverOfAWideScreenSharesAtIdlePriority) {
  ASSERT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 7680);
  HWND window = StartMainWindow(StartMode::Saver);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitForWorkers(ExpectedWorkers(), 20000));
  EXPECT_EQ(GetThreadPriority(animationThread), THREAD_PRIORITY_IDLE);
  const std::vector<HANDLE> workers = OpenWorkers(THREAD_PRIORITY_IDLE);
  EXPECT_EQ(static_cast<int>(workers.size()), ExpectedWorkers());
  PostMessageA(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitForWindowThread(10000));
  ExpectEndedWithAnimation(workers);
}

TEST_F(FrameThreads, PlayWindowSharesOnlyOnceLargerThanOne4kScreen) {
  HWND window = StartMainWindow(StartMode::Play);
  ASSERT_NE(window, nullptr);
  RECT client;
  GetClientRect(window, &client);
  ASSERT_LE(client.right * client.bottom, 3840 * 2160);
  ASSERT_TRUE(WaitForFramesShown(window, 10000));
  ASSERT_TRUE(WaitForWorkers(0, 0));
  // 5200 x 2100 outside: more client pixels than one 4K screen.
  SetWindowPos(window, nullptr, 0, 0, 5200, 2100, SWP_NOZORDER | SWP_NOACTIVATE);
  GetClientRect(window, &client);
  ASSERT_GT((client.right & ~3) * client.bottom, 3840 * 2160);
  ASSERT_TRUE(WaitForWorkers(ExpectedWorkers(), 20000));
  const std::vector<HANDLE> workers = OpenWorkers(THREAD_PRIORITY_NORMAL);
  PostMessageA(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitForWindowThread(10000));
  ExpectEndedWithAnimation(workers);
}

// Reset suspends the workers with the animation thread, in the middle of shared frames too;
// a frame that shrinks to one 4K screen and grows again keeps the same workers: they are
// started once, not per frame, and the animation goes on after all of it.
TEST_F(FrameThreads, ResetAndResizeWhileSharingKeepTheSameWorkers) {
  constexpr WPARAM kResetCommand = 1000;
  HWND window = StartMainWindow(StartMode::Play);
  ASSERT_NE(window, nullptr);
  SetWindowPos(window, nullptr, 0, 0, 5200, 2100, SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(WaitForWorkers(ExpectedWorkers(), 20000));
  const std::vector<DWORD> started = WorkerIds();
  for (int reset = 0; reset < 20; ++reset) {
    SendMessageA(window, WM_COMMAND, kResetCommand, 0);
    // Resets back to back and a little apart, so that some fall inside a frame's sharing.
    if (reset % 2 == 1) PumpMessagesFor(reset);
  }
  ASSERT_TRUE(WaitForNewFrames(window, 10000));
  EXPECT_EQ(WorkerIds(), started);
  SetWindowPos(window, nullptr, 0, 0, 1200, 800, SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(WaitForNewFrames(window, 10000));
  EXPECT_EQ(WorkerIds(), started);
  SetWindowPos(window, nullptr, 0, 0, 6000, 2100, SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageA(window, WM_COMMAND, kResetCommand, 0);
  ASSERT_TRUE(WaitForNewFrames(window, 10000));
  EXPECT_EQ(WorkerIds(), started);
  const std::vector<HANDLE> workers = OpenWorkers(THREAD_PRIORITY_NORMAL);
  PostMessageA(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitForWindowThread(10000));
  ExpectEndedWithAnimation(workers);
}

}  // namespace
