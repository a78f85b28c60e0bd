#include "zarerodi/shell/main_window_win.h"

#include <windowsx.h>

#include <initializer_list>

#include "zarerodi/shell/about_box_win.h"
#include "zarerodi/shell/animation_thread_win.h"
#include "common/dialog/dialog_template_win.h"
#include "zarerodi/shell/fps_thread_win.h"
#include "zarerodi/shell/frame_threads_win.h"
#include "zarerodi/shell/power_win.h"
#include "zarerodi/shell/power_countdown.h"
#include "zarerodi/shell/saver_input.h"
#include "zarerodi/shell/settings_store_win.h"
#include "zarerodi/shell/start_state_win.h"
#include "zarerodi/engine/animation.h"
#include "zarerodi/engine/shell_physics.h"
#include "zarerodi/resources/resource.h"

HANDLE animationThread = nullptr;

namespace {

// An idle-priority thread can take long to be scheduled on a busy machine; the wait raises
// its priority first and still gives up after this long rather than hang the window.
constexpr DWORD kStopTimeoutMs = 5000;

uint32_t firstInputSeen = 0;
PointerWatch pointerWatch = {0, 0};
HMENU mainMenu = nullptr;
int windowWidth = 0;
int windowHeight = 0;
bool closing = false;

// Suspended until it and the workers it may start have their priority.
void StartAnimationThread(int priority) {
  animationThread = CreateThread(nullptr, 4096, AnimationThread, nullptr, CREATE_SUSPENDED, nullptr);
  SetAnimationPriority(animationThread, priority);
  if (animationThread != nullptr) ResumeThread(animationThread);
}

// Asks the animation thread to stop and waits until it has given its device context back,
// so it never draws into a destroyed window.
void StopAnimationThread() {
  RequestStop();
  pauseRequested.store(0, std::memory_order_relaxed);
  if (animationThread == nullptr) return;
  ResumeThread(animationThread);
  SetAnimationPriority(animationThread, THREAD_PRIORITY_NORMAL);
  WaitForSingleObject(animationThread, kStopTimeoutMs);
}

void ResizeFromSize(WPARAM kind, LPARAM size) {
  if (kind != SIZE_MINIMIZED) ResizeFrame(LOWORD(size), HIWORD(size));
}

void ApplySavedSettings() {
  LoadSettings();
  ApplySettings(saverSettings);
}

// Both keys of the playing window and every key of the saver must reach the procedure: a
// dialog would otherwise turn ENTER and ESC into button commands.
INT_PTR WantAllKeys(HWND window) {
  SetWindowLongPtrA(window, DWLP_MSGRESULT, DLGC_WANTALLKEYS);
  return TRUE;
}

INT_PTR DialogResult(HWND window, LRESULT result) {
  SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
  return TRUE;
}

// Behind the frames the window is black, not the dialog's grey: so it is before the first
// frame, where a frame does not reach, and when no frame can be had at all.
LRESULT EraseBlack(HWND window, HDC dc) {
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  return 1;
}

struct MonitorList {
  POINT origin;  // of the virtual screen, where the saver window's client area starts
  MonitorArea areas[kMaxMonitors];
  int32_t count;
};

BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT rect, LPARAM listParam) {
  auto& list = *reinterpret_cast<MonitorList*>(listParam);
  if (list.count == kMaxMonitors) return FALSE;
  list.areas[list.count++] = MonitorArea{rect->left - list.origin.x, rect->top - list.origin.y,
                                         rect->right - rect->left, rect->bottom - rect->top};
  return TRUE;
}

// The monitors in the saver window's client pixels: over several, every monitor gets shells
// of its own, as a single monitor does; over one, the engine ignores the layout.
void TellEngineTheMonitors(int left, int top) {
  MonitorList list{{left, top}, {}, 0};
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&list));
  SetMonitorLayout(list.areas, list.count);
}

void InitSaver(HWND window) {
  if (SetPriorityClass(GetCurrentProcess(), IDLE_PRIORITY_CLASS))
    SetProcessShutdownParameters(0x3FF, SHUTDOWN_NORETRY);
  ArmSleepCountdown(window);
  SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, FALSE, nullptr, 0);
  targetWindow = window;
  pointerWatch = {0, 0};
  while (ShowCursor(FALSE) >= 0) {
  }
  SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, TRUE, nullptr, 0);
  // Cover every monitor, also those left of or above the primary one, at their real size.
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  windowWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  windowHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  SetWindowTextA(window, nullptr);
  // WS_POPUP rather than no style at all: an overlapped window is held to the largest
  // tracking size, smaller than a big screen.
  SetWindowLongA(window, GWL_STYLE, WS_POPUP);
  SetWindowPos(window, HWND_TOPMOST, left, top, windowWidth, windowHeight,
               SWP_NOREDRAW | SWP_FRAMECHANGED);
  ApplySavedSettings();
  TellEngineTheMonitors(left, top);
  ClearStopRequest();
  StartAnimationThread(THREAD_PRIORITY_IDLE);
  UpdateWindow(window);
  ShowWindow(window, SW_SHOWNORMAL);
}

void InitPreview(HWND window) {
  targetWindow = window;
  // The host's client area plus the 2-pixel overlap on every side: frames as large as what
  // the preview shows, no more.
  RECT host;
  GetClientRect(hostWindow, &host);
  windowWidth = (host.right - host.left) + 4;
  windowHeight = (host.bottom - host.top) + 4;
  SetWindowTextA(window, nullptr);
  SetParent(window, hostWindow);
  SetWindowLongA(window, GWL_STYLE, WS_CHILD);
  SetWindowLongA(window, GWL_EXSTYLE, 0);
  MoveWindow(window, -2, -2, windowWidth, windowHeight, FALSE);
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PreviewProc));
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  ApplySavedSettings();
  StartAnimationThread(THREAD_PRIORITY_NORMAL);
  UpdateWindow(window);
}

void InitPlay(HWND window) {
  targetWindow = window;
  SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(appIcon));
  mainMenu = LoadMenuA(appInstance, MAKEINTRESOURCEA(IDM_MAIN));
  SetMenu(window, mainMenu);
  for (UINT id : {IDM_AIR, IDM_BLUR, IDM_DELAYED}) CheckMenuItem(mainMenu, id, MF_CHECKED);
  CloseHandle(CreateThread(nullptr, 4096, FpsThread, nullptr, 0, nullptr));
  ShowWindow(window, SW_SHOWNORMAL);
  StartAnimationThread(THREAD_PRIORITY_NORMAL);
  UpdateWindow(window);
}

// Preview and playing window: stop the animation, then the window and the message loop.
void CloseWindowAndLoop(HWND window) {
  if (closing) return;
  closing = true;
  StopAnimationThread();
  DestroyWindow(window);
  PostQuitMessage(0);
}

void ChooseInterval(UINT chosen, UINT other, uint32_t life) {
  CheckMenuItem(mainMenu, other, MF_UNCHECKED);
  CheckMenuItem(mainMenu, chosen, MF_CHECKED);
  SetMaxLife(life);
}

void ResetFromMenu() {
  SuspendAnimationThreads(animationThread);
  ResetShow();
  ResumeAnimationThreads(animationThread);
}

// Flips an engine switch; in the playing window the menu item's check follows.
void ToggleMenuSwitch(Effect which, UINT menuId) {
  const bool on = ToggleEffect(which);
  if (startMode == StartMode::Play) CheckMenuItem(mainMenu, menuId, on ? MF_CHECKED : MF_UNCHECKED);
}

void PlayCommand(HWND window, WPARAM command) {
  switch (command) {
    case IDM_EXIT: SendMessageA(window, WM_CLOSE, 0, 0); break;
    case IDM_RESET: ResetFromMenu(); break;
    case IDM_AIR: ToggleMenuSwitch(Effect::Air, IDM_AIR); break;
    case IDM_FAR: ToggleMenuSwitch(Effect::Far, IDM_FAR); break;
    case IDM_BLUR: ToggleMenuSwitch(Effect::Blur, IDM_BLUR); break;
    case IDM_DELAYED: ChooseInterval(IDM_DELAYED, IDM_VIOLENT, 500); break;
    case IDM_VIOLENT: ChooseInterval(IDM_VIOLENT, IDM_DELAYED, 100); break;
    case IDM_ABOUT: ShowPlayAbout(window); break;
  }
}

// Stops the animation between two frames while the computer sleeps; ending resumes it.
void PauseAnimation() { pauseRequested.store(1, std::memory_order_relaxed); }

// Ends the saver: the animation thread is stopped before the dialog ends.
void EndSaver(HWND window) {
  // Deactivation arrives as several messages, and ending the dialog activates another window:
  // end once, or the activation changes feed each other and the dialog never gets to end.
  if (closing) return;
  closing = true;
  SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, FALSE, nullptr, 0);
  StopAnimationThread();
  EndDialog(window, 0);
}

}  // namespace

INT_PTR CALLBACK SaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: InitSaver(window); return FALSE;
    case WM_TIMER:
      if (SleepCountdownTick(window)) PauseAnimation();
      return FALSE;
    case WM_POWERBROADCAST:
      if (ActionForPowerEvent(wParam) == PowerEventAction::GrantSuspend) {
        return DialogResult(window, TRUE);
      }
      EndSaver(window);
      return DialogResult(window, FALSE);
    case WM_SIZE: ResizeFromSize(wParam, lParam); return FALSE;
    case WM_ERASEBKGND: return DialogResult(window, EraseBlack(window, reinterpret_cast<HDC>(wParam)));
    case WM_GETDLGCODE: return WantAllKeys(window);
    case WM_MOUSEMOVE:
      if (PointerEndsSaver(pointerWatch, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))
        EndSaver(window);
      return FALSE;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (InputEndsSaver(firstInputSeen)) EndSaver(window);
      return FALSE;
    case WM_ACTIVATEAPP:
      if (wParam == FALSE) EndSaver(window);
      return FALSE;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) EndSaver(window);
      return FALSE;
    case WM_NCACTIVATE:
      if (LOWORD(wParam) == FALSE) EndSaver(window);
      return FALSE;
    case WM_CLOSE: EndSaver(window); return FALSE;
    case WM_DESTROY:
    case WM_NCDESTROY:
      if (!StopRequested()) {
        StopAnimationThread();
        HDC dc = windowDC.exchange(nullptr, std::memory_order_relaxed);
        if (dc != nullptr) ReleaseDC(targetWindow, dc);
      }
      PostQuitMessage(0);
      return FALSE;
    case WM_SYSCOMMAND: {
      // While saving, the system must not start another saver or close this one behind our back.
      const WPARAM command = wParam & 0xFFF0;
      if (command == SC_SCREENSAVE || command == SC_CLOSE) return TRUE;
      return FALSE;
    }
  }
  return FALSE;
}

LRESULT CALLBACK PreviewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: ResizeFromSize(wParam, lParam); break;
    case WM_ERASEBKGND: return EraseBlack(window, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
      // The frames paint the window; validate it, or WM_PAINT would come back at once forever.
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      break;
    }
    case WM_NCACTIVATE:
      if (LOWORD(wParam) == FALSE || firstInputSeen == 1) {
        CloseWindowAndLoop(window);
      } else {
        firstInputSeen = 1;
      }
      break;
    case WM_CLOSE:
    // The host may go away first (the display settings closed): end with it.
    case WM_DESTROY: CloseWindowAndLoop(window); break;
    case WM_INITDIALOG: InitPreview(window); break;
  }
  return 0;
}

INT_PTR CALLBACK PlayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: InitPlay(window); break;
    case WM_ERASEBKGND: return DialogResult(window, EraseBlack(window, reinterpret_cast<HDC>(wParam)));
    case WM_GETDLGCODE: return WantAllKeys(window);
    case WM_MOUSEMOVE:
      // The frame's first 64 columns are hidden: the light goes where the pointer is.
      if (wParam == MK_CONTROL) SetLightPoint(GET_X_LPARAM(lParam) + kHiddenColumns, GET_Y_LPARAM(lParam));
      break;
    case WM_SIZE: ResizeFromSize(wParam, lParam); break;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) ToggleMenuSwitch(Effect::Air, IDM_AIR);
      if (wParam == VK_RETURN) ToggleMenuSwitch(Effect::Blur, IDM_BLUR);
      break;
    case WM_RBUTTONDOWN: ShowPlayAbout(window); break;
    case WM_LBUTTONDOWN:
      RequestLaunchAtPoint(GET_X_LPARAM(lParam) + kHiddenColumns, GET_Y_LPARAM(lParam));
      break;
    case WM_CLOSE:
    case WM_DESTROY: CloseWindowAndLoop(window); break;
    case WM_COMMAND: PlayCommand(window, wParam); break;
  }
  return FALSE;
}

void RunMainWindow() {
  firstInputSeen = 0;
  pointerWatch = {0, 0};
  closing = false;
  pauseRequested.store(0, std::memory_order_relaxed);
  const DialogHeader header = {WS_POPUP | WS_OVERLAPPEDWINDOW | DS_CENTER | DS_SETFONT |
                                   DS_FIXEDSYS,
                               0, 0, 0, 680, 420, "Murdaso Launcher", 8, "Ms Sans Serif"};
  DialogTemplate dialog;
  NewDialogTemplate(dialog, 4096, header);
  DLGPROC procedure = PlayProc;
  if (startMode == StartMode::Preview) procedure = reinterpret_cast<DLGPROC>(PreviewProc);
  if (startMode == StartMode::Saver) procedure = SaverProc;
  RunModalTemplate(appInstance, dialog, nullptr, procedure, 0);
}
