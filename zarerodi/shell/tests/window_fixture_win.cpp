#include "window_fixture_win.h"

#include "common/testing/wine_testing_win.h"
#include "config_dialog_win.h"
#include "main_window_win.h"
#include "start_state_win.h"
#include "animation_thread_win.h"
#include "zarerodi/engine/zarerodis_state.h"

namespace {

bool configSpanish = false;

DWORD WINAPI MainWindowThread(LPVOID) {
  RunMainWindow();
  return 0;
}

DWORD WINAPI ConfigThread(LPVOID) { return static_cast<DWORD>(RunConfigDialog(configSpanish)); }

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

}  // namespace

HWND WindowThreadTest::StartThread(LPTHREAD_START_ROUTINE routine, const char*) {
  appInstance = GetModuleHandleA(nullptr);
  appIcon = LoadIconA(appInstance, MAKEINTRESOURCEA(100));
  ResetZarerodisState();
  SetTickSource(TestTick);
  thread_ = CreateThread(nullptr, 0, routine, nullptr, 0, &threadId_);
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 10000) {
    OwnWindowQuery query = {threadId_, nullptr};
    EnumThreadWindows(threadId_, FindThreadWindow, reinterpret_cast<LPARAM>(&query));
    if (query.found != nullptr) return query.found;
    PumpMessagesFor(20);
  }
  return nullptr;
}

void WindowThreadTest::StartMainWindowWithHost(StartMode mode, HWND host) {
  startMode = mode;
  hostWindow = host;
  appInstance = GetModuleHandleA(nullptr);
  appIcon = LoadIconA(appInstance, MAKEINTRESOURCEA(100));
  ResetZarerodisState();
  SetTickSource(TestTick);
  thread_ = CreateThread(nullptr, 0, MainWindowThread, nullptr, 0, &threadId_);
}

HWND WindowThreadTest::StartMainWindow(StartMode mode) {
  startMode = mode;
  hostWindow = mode == Saver ? GetDesktopWindow() : nullptr;
  return StartThread(MainWindowThread, nullptr);
}

HWND WindowThreadTest::StartConfigDialog(bool spanish) {
  startMode = Configure;
  hostWindow = nullptr;
  configSpanish = spanish;
  spanishUi = spanish ? 1 : 0;
  return StartThread(ConfigThread, nullptr);
}

bool WindowThreadTest::WaitForWindowThread(DWORD timeoutMs) {
  const DWORD start = GetTickCount();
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
    // The frame-rate thread is not waited for by the window; let it see the stop before the
    // next test's window starts counting frames.
    if (startMode == Play) Sleep(1100);
  }
  // The saver lowers the whole process; later tests run at normal speed.
  SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
  while (ShowCursor(TRUE) < 0) {
  }
}

AnimationPause::AnimationPause() {
  SuspendThread(animationThread);
  CONTEXT context = {};
  context.ContextFlags = CONTEXT_CONTROL;
  GetThreadContext(animationThread, &context);
}

AnimationPause::~AnimationPause() { ResumeThread(animationThread); }
