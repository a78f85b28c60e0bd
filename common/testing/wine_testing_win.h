// Helpers for tests that drive real windows (under Wine and Xvfb in CI): find windows and
// message boxes, read and close them, type keys, run programs, capture what is on screen.
// Every wait pumps the calling thread's messages and gives up after its timeout.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// Lets messages sent to the calling thread's windows through while it waits.
void PumpMessagesFor(DWORD milliseconds);

// Polls the condition, pumping the calling thread's messages in between, until it holds;
// false when it still does not after the timeout.
template <class Condition>
bool WaitUntil(Condition condition, DWORD timeoutMs = 5000) {
  const DWORD start = GetTickCount();
  while (!condition()) {
    if (GetTickCount() - start >= timeoutMs) return condition();
    PumpMessagesFor(1);
  }
  return true;
}

// A visible top-level window of this class (null: any) whose title starts with titlePrefix
// (null: any), in the process processId (0: any process); null after the timeout.
HWND WaitForTopWindow(const char* className, const char* titlePrefix, DWORD processId,
                      DWORD timeoutMs);

// A visible top-level window of this class owned by owner; null after the timeout.
HWND WaitForOwnedWindow(HWND owner, const char* className, DWORD timeoutMs);

// Waits until the window is destroyed; false after the timeout.
bool WaitForWindowGone(HWND window, DWORD timeoutMs);

// Waits until the window and its children have nothing left to paint, and lets what this
// process painted reach the screen; false after the timeout.
bool WaitUntilPainted(HWND window, DWORD timeoutMs = 5000);

struct MessageBoxSeen {
  HWND window;
  std::string text;   // the static with id 0xFFFF
  std::string title;
  UINT iconStyle;     // MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONASTERISK or 0
};

// A message box (class "#32770" with the text static 0xFFFF) owned by owner; false after the timeout.
bool WaitForMessageBox(HWND owner, DWORD timeoutMs, MessageBoxSeen* seen);
// Clicks the box's button (IDOK, IDYES, ...) and waits until the box has gone.
bool PressDialogButton(HWND box, int buttonId, DWORD timeoutMs);

std::string WindowText(HWND window);
std::string ControlText(HWND dialog, int id);
std::string ClassNameOf(HWND window);

// The window with the keyboard focus in the thread that owns window.
HWND FocusOfThread(HWND window);
// Real keyboard input through the system queue (keybd_event), to the foreground window.
void PressKey(WORD virtualKey, bool withShift = false);
// A key held down until KeyUp, for a program that asks GetAsyncKeyState while it handles
// another key: the asynchronous state is that of the moment, not of the queued message.
void KeyDown(WORD virtualKey);
void KeyUp(WORD virtualKey);
// The key pressed while Alt is held, as a user presses a mnemonic.
void PressWithAlt(WORD virtualKey);
// Alt+key, and how the queue of the window's thread took the key. Wine takes Alt back from the
// X server, which never saw it pressed, when a late report of a window's focus comes in: the
// letter may then arrive without Alt, and the test must try again.
enum class KeyArrival { Never, WithAlt, WithoutAlt };
KeyArrival PressWithAltAndWatch(HWND window, WORD virtualKey);
// Each character as the key that types it; one that needs Shift as the character itself.
void TypeText(const char* text);
// A left click at the point of the primary screen, the point carried by the button events
// themselves: a late report of an earlier pointer move cannot take the click elsewhere.
void ClickAt(int x, int y);
// Brings the window's top-level window to the foreground so that typed keys reach it.
bool BringToFront(HWND window);

// A visible top-level window with a client area of this size that paints white and does
// nothing else, standing in for the window that hosts a preview or owns a dialog. Like the
// display settings' preview area, it leaves its children's area alone (WS_CLIPCHILDREN).
HWND MakeHostWindow(const char* title, int clientWidth, int clientHeight);

struct RunningProcess {
  HANDLE process;
  DWORD processId;
};
bool StartProcess(const char* commandLine, RunningProcess* running);
// Waits for the process to end and closes its handle. After the timeout the process is
// terminated and the result is false.
bool WaitForProcess(RunningProcess& running, DWORD timeoutMs, DWORD* exitCode);
bool RunProcess(const char* commandLine, DWORD timeoutMs, DWORD* exitCode);
// This test program's own full path.
std::string OwnProgramPath();

// Pixels of a screen area, top row first, 0x00RRGGBB each.
struct ScreenCapture {
  int width;
  int height;
  std::vector<uint32_t> pixels;
};
bool CaptureScreenArea(int left, int top, int width, int height, ScreenCapture* capture);
bool CaptureWindow(HWND window, ScreenCapture* capture);        // whole window, frame included
bool CaptureClientArea(HWND window, ScreenCapture* capture);    // client area only
COLORREF PixelOf(const ScreenCapture& capture, int x, int y);   // as a COLORREF (0x00BBGGRR)
bool WriteBmpFile(const ScreenCapture& capture, const std::string& path);
// <build>/screenshots/<name>.bmp beside the bin folder of this program, or under the folder
// named by IXZ_SCREENSHOT_DIR; the folder is created when missing.
std::string ScreenshotPath(const char* name);
// Captures the whole screen into ScreenshotPath(name).
bool SaveScreenshot(const char* name);
