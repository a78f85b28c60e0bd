/*
 * Runs the main window or the configuration dialog on a second thread of the test process, so that
 * a test can watch and drive it from its own thread. Each start fills the shared globals, such as
 * start mode, host window and tick source, before it creates the thread that runs the window code.
 * Waits are polled with a time limit, and the test thread pumps its messages between looks at the
 * window thread. Teardown closes what is still open and waits for the threads, because the next
 * test uses the same globals.
 */
#include "zarerodi/shell/tests/window_fixture_win.h"

#include <tlhelp32.h>
#include <winternl.h>

#include <vector>

#include "common/testing/wine_testing_win.h"
#include "zarerodi/shell/config_dialog_win.h"
#include "zarerodi/shell/main_window_win.h"
#include "zarerodi/shell/start_state_win.h"
#include "zarerodi/shell/animation_thread_win.h"
#include "zarerodi/shell/fps_thread_win.h"
#include "zarerodi/engine/zarerodis_state.h"
#include "zarerodi/resources/resource.h"

namespace {

// Carries the language to ConfigThread, which gets no thread parameter; it must be set before the
// thread is created.
bool configSpanish = false;

DWORD WINAPI MainWindowThread(LPVOID) {
  RunMainWindow();
  return 0;
}

DWORD WINAPI ConfigThread(LPVOID) { return static_cast<DWORD>(RunConfigDialog(configSpanish)); }

// Posted, not sent, so the test thread never blocks inside another thread's window procedure. TRUE
// goes on to the thread's next window.
BOOL CALLBACK CloseThreadWindow(HWND window, LPARAM) {
  PostMessageA(window, WM_CLOSE, 0, 0);
  return TRUE;
}

uint32_t TestTick() { return GetTickCount(); }

struct OwnWindowQuery {
  DWORD threadId;
  HWND found;
};

BOOL CALLBACK FindThreadWindow(HWND window, LPARAM lParam) {
  auto& query = *reinterpret_cast<OwnWindowQuery*>(lParam);
  if (!IsWindowVisible(window)) return TRUE;
  query.found = window;
  return FALSE;
}

// The threads of this process that run FpsThread, found by their start address: the window
// closes its handle at once.
std::vector<HANDLE> OpenFrameRateThreads() {
  std::vector<HANDLE> found;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return found;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    // The snapshot lists the threads of the whole system, whatever process id is passed.
    if (entry.th32OwnerProcessID != GetCurrentProcessId()) continue;
    HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION | SYNCHRONIZE, FALSE, entry.th32ThreadID);
    // A thread may end between the snapshot and this call; it is then skipped.
    if (thread == nullptr) continue;
    void* start = nullptr;
    if (NtQueryInformationThread(thread, ThreadQuerySetWin32StartAddress, &start, sizeof start,
                                 nullptr) == 0 &&
        start == reinterpret_cast<void*>(FpsThread)) {
      // The handle stays open and now belongs to the caller, who must close it.
      found.push_back(thread);
    } else {
      CloseHandle(thread);
    }
  }
  CloseHandle(snapshot);
  return found;
}

// Waits until no frame-rate thread runs any more; false after the timeout.
bool WaitForFrameRateThreads(DWORD timeoutMs) {
  // The list is taken once: a thread started later is not waited for, and an empty list counts as
  // ended.
  std::vector<HANDLE> threads = OpenFrameRateThreads();
  const bool ended = WaitUntil(
      [&] {
        for (HANDLE thread : threads) {
          if (WaitForSingleObject(thread, 0) != WAIT_OBJECT_0) return false;
        }
        return true;
      },
      timeoutMs);
  for (HANDLE thread : threads) CloseHandle(thread);
  return ended;
}

}  // namespace

HWND WindowThreadTest::StartThread(LPTHREAD_START_ROUTINE routine, const char*) {
  appInstance = GetModuleHandleA(nullptr);
  appIcon = LoadIconA(appInstance, MAKEINTRESOURCEA(IDI_SAVER));
  ResetZarerodisState();
  SetTickSource(TestTick);
  thread_ = CreateThread(nullptr, 0, routine, nullptr, 0, &threadId_);
  const DWORD start = GetTickCount();
  // The unsigned difference survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 it gives
  // 32 ms.
  while (GetTickCount() - start < 10000) {
    OwnWindowQuery query = {threadId_, nullptr};
    EnumThreadWindows(threadId_, FindThreadWindow, reinterpret_cast<LPARAM>(&query));
    if (query.found != nullptr) return query.found;
    PumpMessagesFor(20);
  }
  return nullptr;
}

// Returns without waiting for a window: a preview is a child of its host, and EnumThreadWindows,
// which StartThread relies on, passes over child windows.
void WindowThreadTest::StartMainWindowWithHost(StartMode mode, HWND host) {
  startMode = mode;
  hostWindow = host;
  appInstance = GetModuleHandleA(nullptr);
  appIcon = LoadIconA(appInstance, MAKEINTRESOURCEA(IDI_SAVER));
  ResetZarerodisState();
  SetTickSource(TestTick);
  thread_ = CreateThread(nullptr, 0, MainWindowThread, nullptr, 0, &threadId_);
}

void PreviewHostTest::StartPreviewIn(const char* title, int clientWidth, int clientHeight) {
  host_ = MakeHostWindow(title, clientWidth, clientHeight);
  ASSERT_NE(host_, nullptr);
  ASSERT_TRUE(BringToFront(host_));
  ASSERT_TRUE(WaitUntil([&] { return GetActiveWindow() == host_ && GetFocus() == host_; }));
  StartMainWindowWithHost(StartMode::Preview, host_);
  ASSERT_TRUE(WaitUntil(
      [&] { return (child_ = FindWindowExA(host_, nullptr, nullptr, nullptr)) != nullptr; },
      10000));
}

void PreviewHostTest::TearDown() {
  // The base teardown enumerates no child windows, so the preview gets its own close message
  // first. The host goes last, after the wait for the window thread.
  if (IsWindow(child_)) PostMessageA(child_, WM_CLOSE, 0, 0);
  WindowThreadTest::TearDown();
  if (IsWindow(host_)) DestroyWindow(host_);
}

HWND WindowThreadTest::StartMainWindow(StartMode mode) {
  startMode = mode;
  hostWindow = mode == StartMode::Saver ? GetDesktopWindow() : nullptr;
  return StartThread(MainWindowThread, nullptr);
}

HWND WindowThreadTest::StartConfigDialog(bool spanish) {
  startMode = StartMode::Configure;
  hostWindow = nullptr;
  configSpanish = spanish;
  spanishUi = spanish ? 1 : 0;
  return StartThread(ConfigThread, nullptr);
}

bool WindowThreadTest::WaitForWindowThread(DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  // The thread is checked before the time, so one that has already ended gives true even with a
  // timeout of 0.
  while (WaitForSingleObject(thread_, 0) == WAIT_TIMEOUT) {
    if (GetTickCount() - start >= timeoutMs) return false;
    PumpMessagesFor(20);
  }
  return true;
}

bool WindowThreadTest::WindowThreadRunning() {
  return thread_ != nullptr && WaitForSingleObject(thread_, 0) == WAIT_TIMEOUT;
}

void WindowThreadTest::TearDown() {
  if (thread_ != nullptr) {
    if (WindowThreadRunning()) {
      EnumThreadWindows(threadId_, CloseThreadWindow, 0);
      WaitForWindowThread(10000);
    }
    CloseHandle(thread_);
    thread_ = nullptr;
    // The window does not wait for its frame-rate thread, which sees the stop within a second;
    // the next test's window must not start while it still titles windows and takes counts.
    if (startMode == StartMode::Play) {
      EXPECT_TRUE(WaitForFrameRateThreads(5000)) << "the frame-rate thread runs on";
    }
  }
  // The saver lowers the whole process; later tests run at normal speed.
  SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
  // ShowCursor returns the new display count: from -2 the calls give -1, then 0, which ends the
  // loop.
  while (ShowCursor(TRUE) < 0) {
  }
}

AnimationPause::AnimationPause() {
  SuspendThread(animationThread);
  CONTEXT context = {};
  context.ContextFlags = CONTEXT_CONTROL;
  // SuspendThread may return before the thread has really stopped; reading its context forces that
  // stop. The values read are not used.
  GetThreadContext(animationThread, &context);
}

AnimationPause::~AnimationPause() { ResumeThread(animationThread); }

bool WaitForFrameEnd(DWORD timeoutMs) {
  // Marks the frame count with more frames than any test counts; the next frame adds one to
  // the mark. The frame-rate thread takes the count once a second: a 0 is a mark taken away.
  constexpr uint32_t kMark = 0x40000000;
  auto& frames = zarerodisState.frameCount;
  frames.store(kMark, std::memory_order_relaxed);
  return WaitUntil(
      [&] {
        const uint32_t seen = frames.load(std::memory_order_relaxed);
        if (seen == 0) frames.store(kMark, std::memory_order_relaxed);
        // After the count was taken, a frame may come before the next look: a 1 then also counts
        // as a frame end. On success the mark is not removed, so the count can stay above
        // 0x40000000.
        return seen != 0 && seen != kMark;
      },
      timeoutMs);
}
