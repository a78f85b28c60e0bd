/*
 * Drives and inspects real windows for tests: it finds windows, sends key and mouse input, runs
 * programs and copies pixels off the screen. The waiting loops poll against GetTickCount and
 * dispatch the calling thread's own messages between tries, so windows made by that thread stay
 * alive during a wait. Top-level window searches share one EnumWindows callback fed by a query
 * struct. Captures go through CaptureScreenArea, whose rows run top to bottom as 0x00RRGGBB values
 * that PixelOf and WriteBmpFile rely on. A process handle opened by StartProcess is closed by
 * WaitForProcess.
 */
#include "common/testing/wine_testing_win.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

constexpr DWORD kPollMs = 10;

// Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it gives 32
// ms. A timeout of 0 has already run out, so a loop that looks first and checks the time
// afterwards makes exactly one try.
bool TimedOut(DWORD start, DWORD timeoutMs) { return GetTickCount() - start >= timeoutMs; }

// Search conditions for MatchTopWindow; a null or zero condition matches any window. found must
// start out null, since WaitForMatch takes any other value as a hit.
struct TopWindowQuery {
  const char* className;
  const char* titlePrefix;
  DWORD processId;
  HWND owner;  // when set, only windows owned by it
  HWND found;
};

// TRUE passes on to the next window and FALSE ends the enumeration, so the first visible window
// that meets every condition wins. The class name must match in full, including case.
BOOL CALLBACK MatchTopWindow(HWND window, LPARAM lParam) {
  auto& query = *reinterpret_cast<TopWindowQuery*>(lParam);
  if (!IsWindowVisible(window)) return TRUE;
  if (query.owner != nullptr && GetWindow(window, GW_OWNER) != query.owner) return TRUE;
  if (query.className != nullptr && ClassNameOf(window) != query.className) return TRUE;
  // At most the prefix's length of the title is compared, so "Save" accepts "Save as", while the
  // shorter title "Sa" is refused.
  if (query.titlePrefix != nullptr &&
      WindowText(window).compare(0, std::strlen(query.titlePrefix), query.titlePrefix) != 0)
    return TRUE;
  if (query.processId != 0) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != query.processId) return TRUE;
  }
  query.found = window;
  return FALSE;
}

// The query is taken by value, so the callback fills in this copy. The search runs before the time
// check: a timeout of 0 still looks once, and returns without pumping messages.
HWND WaitForMatch(TopWindowQuery query, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    EnumWindows(MatchTopWindow, reinterpret_cast<LPARAM>(&query));
    if (query.found != nullptr || TimedOut(start, timeoutMs)) return query.found;
    PumpMessagesFor(kPollMs);
  }
}

BOOL CALLBACK FindIconStatic(HWND child, LPARAM lParam) {
  if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
    *reinterpret_cast<HWND*>(lParam) = child;
    return FALSE;
  }
  return TRUE;
}

// The box shows one of the shared system icons; tell which by its handle.
UINT IconStyleOf(HWND box) {
  // Stays null when no child has the icon style; the result is then 0, as it is for an icon
  // outside the table.
  HWND iconStatic = nullptr;
  EnumChildWindows(box, FindIconStatic, reinterpret_cast<LPARAM>(&iconStatic));
  if (iconStatic == nullptr) return 0;
  auto shown = reinterpret_cast<HICON>(SendMessageA(iconStatic, STM_GETICON, 0, 0));
  struct IconStyle {
    LPCSTR icon;
    UINT style;
  };
  const IconStyle kIcons[] = {{IDI_HAND, MB_ICONHAND},
                              {IDI_QUESTION, MB_ICONQUESTION},
                              {IDI_EXCLAMATION, MB_ICONEXCLAMATION},
                              {IDI_ASTERISK, MB_ICONASTERISK}};
  for (const IconStyle& entry : kIcons) {
    // Loading a system icon with a null instance yields the same shared handle each time. That
    // makes comparing handles enough, and the loaded icon must not be destroyed here.
    if (shown != nullptr && LoadIconA(nullptr, entry.icon) == shown) return entry.style;
  }
  return 0;
}

BOOL CALLBACK FindUnpainted(HWND child, LPARAM lParam) {
  // With a null rectangle the call only tells whether an update region exists, and FALSE keeps it
  // from sending an erase message.
  if (!GetUpdateRect(child, nullptr, FALSE)) return TRUE;
  *reinterpret_cast<bool*>(lParam) = true;
  return FALSE;
}

}  // namespace

// Empties the queue before each look at the clock, so even 0 milliseconds handles what is already
// waiting. The sleep keeps the loop from taking a whole processor.
void PumpMessagesFor(DWORD milliseconds) {
  DWORD start = GetTickCount();
  do {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    Sleep(1);
  } while (!TimedOut(start, milliseconds));
}

HWND WaitForTopWindow(const char* className, const char* titlePrefix, DWORD processId,
                      DWORD timeoutMs) {
  return WaitForMatch(TopWindowQuery{className, titlePrefix, processId, nullptr, nullptr},
                      timeoutMs);
}

HWND WaitForOwnedWindow(HWND owner, const char* className, DWORD timeoutMs) {
  return WaitForMatch(TopWindowQuery{className, nullptr, 0, owner, nullptr}, timeoutMs);
}

// Gone means destroyed: a window that is merely hidden still counts as present.
bool WaitForWindowGone(HWND window, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  while (IsWindow(window)) {
    if (TimedOut(start, timeoutMs)) return false;
    PumpMessagesFor(kPollMs);
  }
  return true;
}

// Painted means that neither the window nor any descendant has an update region left. The children
// are only asked once the window itself is clean.
bool WaitUntilPainted(HWND window, DWORD timeoutMs) {
  const bool painted = WaitUntil(
      [&] {
        bool unpainted = GetUpdateRect(window, nullptr, FALSE) != FALSE;
        if (!unpainted)
          EnumChildWindows(window, FindUnpainted, reinterpret_cast<LPARAM>(&unpainted));
        return !unpainted;
      },
      timeoutMs);
  // Wine puts what this process painted on the screen when one of its threads looks for
  // messages and finds none.
  MSG message;
  // PM_NOREMOVE leaves a waiting message in the queue for its real reader. This step runs after a
  // timeout too, so a screenshot of the failure shows what was painted.
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
  return painted;
}

// Fills seen only on success; after a timeout it is left as it was.
bool WaitForMessageBox(HWND owner, DWORD timeoutMs, MessageBoxSeen* seen) {
  DWORD start = GetTickCount();
  for (;;) {
    // The timeout of 0 makes this a single look, so the outer loop alone keeps the time.
    HWND box = WaitForOwnedWindow(owner, "#32770", 0);
    // The class #32770 is shared by all standard dialogs. Requiring the text control 0xFFFF passes
    // over other dialogs, and over a box whose text has not been created yet.
    if (box != nullptr && GetDlgItem(box, 0xFFFF) != nullptr) {
      *seen = MessageBoxSeen{box, ControlText(box, 0xFFFF), WindowText(box), IconStyleOf(box)};
      return true;
    }
    if (TimedOut(start, timeoutMs)) return false;
    PumpMessagesFor(kPollMs);
  }
}

// Returns false both when the box has no such button and when it is still there after the timeout.
bool PressDialogButton(HWND box, int buttonId, DWORD timeoutMs) {
  HWND button = GetDlgItem(box, buttonId);
  if (button == nullptr) return false;
  // Posted, not sent: the call returns at once, whatever the handler goes on to do, and the box's
  // disappearance is the sign that the press worked.
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  return WaitForWindowGone(box, timeoutMs);
}

// Returns at most 1023 characters. The zeroed buffer makes a failed call come back as an empty
// string.
std::string WindowText(HWND window) {
  char text[1024] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

std::string ControlText(HWND dialog, int id) {
  char text[1024] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

std::string ClassNameOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// GetFocus would only see the calling thread's focus, so the window's thread is asked instead.
// Null means either that the query failed or that no window of that thread has the focus.
HWND FocusOfThread(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// The key enters the system's input stream and goes to whichever window has the keyboard focus,
// not to a chosen one. The target must therefore be in front first, as BringToFront arranges.
void KeyDown(WORD virtualKey) {
  keybd_event(static_cast<BYTE>(virtualKey), static_cast<BYTE>(MapVirtualKeyA(virtualKey, 0)), 0, 0);
}

void KeyUp(WORD virtualKey) {
  keybd_event(static_cast<BYTE>(virtualKey), static_cast<BYTE>(MapVirtualKeyA(virtualKey, 0)),
              KEYEVENTF_KEYUP, 0);
}

// Shift goes down first and comes up last, so the key's press and release both fall inside it.
void PressKey(WORD virtualKey, bool withShift) {
  if (withShift) KeyDown(VK_SHIFT);
  KeyDown(virtualKey);
  KeyUp(virtualKey);
  if (withShift) KeyUp(VK_SHIFT);
}

void PressWithAlt(WORD virtualKey) {
  KeyDown(VK_MENU);
  PressKey(virtualKey);
  KeyUp(VK_MENU);
}

namespace {

// The key being watched for, and how it last came; hooks run on the watched thread.
std::atomic<WPARAM> watchedKey{0};
// Only ever grows; PressWithAltAndWatch compares it with an earlier value instead of resetting it.
std::atomic<int> watchedCount{0};
std::atomic<bool> watchedWithAlt{false};

// Counts a message only when it is taken off the queue; one that is peeked at first and removed
// later would otherwise count twice. Windows reports a key pressed with Alt held as WM_SYSKEYDOWN,
// which is how the two arrivals are told apart.
LRESULT CALLBACK WatchKey(int code, WPARAM removal, LPARAM lParam) {
  const MSG* message = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && removal == PM_REMOVE && message->wParam == watchedKey &&
      (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN)) {
    // Set before the count goes up, because the waiting side reads it as soon as it sees the new
    // count.
    watchedWithAlt = message->message == WM_SYSKEYDOWN;
    ++watchedCount;
  }
  return CallNextHookEx(nullptr, code, removal, lParam);
}

}  // namespace

// The key and the hook must be in place before the press, or the message could pass unseen. The
// hook has no module handle, so the window must belong to a thread of this process.
KeyArrival PressWithAltAndWatch(HWND window, WORD virtualKey) {
  watchedKey = virtualKey;
  HHOOK watch = SetWindowsHookExA(WH_GETMESSAGE, WatchKey, nullptr,
                                  GetWindowThreadProcessId(window, nullptr));
  if (watch == nullptr) return KeyArrival::Never;
  // Arrivals from earlier calls are left out: with 4 counted so far, only a fifth ends the wait.
  const int before = watchedCount;
  PressWithAlt(virtualKey);
  const bool came = WaitUntil([&] { return watchedCount > before; });
  UnhookWindowsHookEx(watch);
  if (!came) return KeyArrival::Never;
  return watchedWithAlt ? KeyArrival::WithAlt : KeyArrival::WithoutAlt;
}

void TypeText(const char* text) {
  for (const char* at = text; *at != '\0'; ++at) {
    // The low byte is the virtual key and bit 0 of the high byte means Shift. So "a" goes in as a
    // key press, and "A" takes the Unicode path below.
    SHORT key = VkKeyScanA(*at);
    if (key == -1) continue;  // not on the keyboard layout
    if ((HIBYTE(key) & 1) == 0) {
      PressKey(LOBYTE(key));
      continue;
    }
    // Wine takes Shift back from the X server, which never saw it pressed, when the focus
    // moves or the pointer enters a window: a shifted character goes in as itself.
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_KEYBOARD;
    // The cast through unsigned char prevents sign extension: byte 0xE1 becomes 0x00E1, not
    // 0xFFE1.
    inputs[0].ki.wScan = static_cast<unsigned char>(*at);
    inputs[0].ki.dwFlags = KEYEVENTF_UNICODE;
    inputs[1] = inputs[0];
    inputs[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
  }
}

void ClickAt(int x, int y) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  // The first event only moves, so the pointer is already in place when the button goes down. All
  // three carry the same position.
  const DWORD kButtons[] = {0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
  INPUT inputs[3] = {};
  for (int i = 0; i < 3; ++i) {
    inputs[i].type = INPUT_MOUSE;
    // Absolute coordinates run from 0 to 65535 over the screen's first to last pixel.
    inputs[i].mi.dx = MulDiv(x, 65535, width - 1);
    // On a screen 1024 pixels high, row 0 gives 0 and row 1023 gives 65535.
    inputs[i].mi.dy = MulDiv(y, 65535, height - 1);
    inputs[i].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | kButtons[i];
  }
  SendInput(3, inputs, sizeof(INPUT));
}

HWND MakeHostWindow(const char* title, int clientWidth, int clientHeight) {
  // Registered once per process, on the first call; a second registration under the same name
  // would fail.
  static const ATOM kHostClass = [] {
    WNDCLASSA cls{};
    cls.lpfnWndProc = DefWindowProcA;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = "IxzTestHost";
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    return RegisterClassA(&cls);
  }();
  RECT rect = {0, 0, clientWidth, clientHeight};
  // Grows the rectangle by the frame and caption so that the client area gets the requested size.
  // Left and top become negative, which is why the window's size is taken from differences.
  AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
  return CreateWindowA(MAKEINTATOM(kHostClass), title,
                       WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 50, 50,
                       rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                       GetModuleHandleA(nullptr), nullptr);
}

// Only a top-level window can be in the foreground, so a child is replaced by its root. Windows
// may refuse the request, hence the repeat on each round for up to three seconds.
bool BringToFront(HWND window) {
  HWND root = GetAncestor(window, GA_ROOT);
  DWORD start = GetTickCount();
  while (GetForegroundWindow() != root) {
    SetForegroundWindow(root);
    if (TimedOut(start, 3000)) return false;
    PumpMessagesFor(kPollMs);
  }
  return true;
}

bool StartProcess(const char* commandLine, RunningProcess* running) {
  // CreateProcessA wants a command line it may write to, so the text is copied together with its
  // terminator.
  std::vector<char> line(commandLine, commandLine + std::strlen(commandLine) + 1);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &info))
    return false;
  // The thread handle is not needed again. The process handle passes to the caller, and
  // WaitForProcess closes it.
  CloseHandle(info.hThread);
  *running = RunningProcess{info.hProcess, info.dwProcessId};
  return true;
}

// True only when the process ended by itself and its exit code was read. On a timeout it is killed
// and exitCode is not written. The handle is closed either way, so each started process can be
// waited for once.
bool WaitForProcess(RunningProcess& running, DWORD timeoutMs, DWORD* exitCode) {
  bool ended = false;
  DWORD start = GetTickCount();
  for (;;) {
    if (WaitForSingleObject(running.process, 0) == WAIT_OBJECT_0) {
      ended = GetExitCodeProcess(running.process, exitCode) != 0;
      break;
    }
    if (TimedOut(start, timeoutMs)) {
      TerminateProcess(running.process, 255);
      // TerminateProcess returns before the process has really ended, so its end is given up to
      // five seconds.
      WaitForSingleObject(running.process, 5000);
      break;
    }
    PumpMessagesFor(kPollMs);
  }
  CloseHandle(running.process);
  running.process = nullptr;
  return ended;
}

bool RunProcess(const char* commandLine, DWORD timeoutMs, DWORD* exitCode) {
  RunningProcess running{};
  return StartProcess(commandLine, &running) && WaitForProcess(running, timeoutMs, exitCode);
}

std::string OwnProgramPath() {
  std::vector<char> path(32768);
  DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
  // The returned length leaves out the terminator; a failed call gives 0 and thus an empty string.
  return std::string(path.data(), length);
}

// Copies from the screen itself, so whatever covers the area is captured too. capture changes only
// on success.
bool CaptureScreenArea(int left, int top, int width, int height, ScreenCapture* capture) {
  if (width <= 0 || height <= 0) return false;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  // The pixel memory belongs to the bitmap, so it must be copied out before DeleteObject.
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool copied = false;
  if (memory != nullptr && bitmap != nullptr) {
    HGDIOBJ previous = SelectObject(memory, bitmap);
    copied = BitBlt(memory, 0, 0, width, height, screen, left, top, SRCCOPY) != 0;
    // GDI may batch drawing calls; the flush makes sure the copy is finished before the bits are
    // read directly.
    GdiFlush();
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(memory, previous);
    if (copied) {
      const auto* pixels = static_cast<const uint32_t*>(bits);
      capture->width = width;
      capture->height = height;
      // Rows of 32-bit pixels have no padding, so the image is one unbroken run.
      capture->pixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
      // The top byte carries no colour and its content is not defined; clearing it lets pixels be
      // compared as whole numbers.
      for (uint32_t& pixel : capture->pixels) pixel &= 0x00FFFFFF;
    }
  }
  if (bitmap != nullptr) DeleteObject(bitmap);
  if (memory != nullptr) DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return copied;
}

bool CaptureWindow(HWND window, ScreenCapture* capture) {
  RECT area;
  if (!GetWindowRect(window, &area)) return false;
  return CaptureScreenArea(area.left, area.top, area.right - area.left, area.bottom - area.top,
                           capture);
}

bool CaptureClientArea(HWND window, ScreenCapture* capture) {
  RECT area;
  if (!GetClientRect(window, &area)) return false;
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  // A client rectangle starts at 0,0, so right and bottom are its width and height.
  return CaptureScreenArea(origin.x, origin.y, area.right, area.bottom, capture);
}

COLORREF PixelOf(const ScreenCapture& capture, int x, int y) {
  if (x < 0 || y < 0 || x >= capture.width || y >= capture.height) return CLR_INVALID;
  uint32_t pixel = capture.pixels[static_cast<size_t>(y) * capture.width + x];
  // COLORREF keeps red in the low byte, the reverse of a captured pixel: 0x00FF8000 becomes
  // 0x000080FF.
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

bool WriteBmpFile(const ScreenCapture& capture, const std::string& path) {
  // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored in 16,
  // while 4 pixels fill 12 exactly.
  const int rowBytes = (capture.width * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = capture.width;
  header.biHeight = capture.height;  // bottom row first, as BMP readers expect
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(rowBytes) * capture.height;
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = file.bfOffBits + header.biSizeImage;
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  bool written = std::fwrite(&file, sizeof file, 1, out) == 1 &&
                 std::fwrite(&header, sizeof header, 1, out) == 1;
  // One buffer serves every row; the padding at its end is never written to and stays 0.
  std::vector<uint8_t> row(rowBytes, 0);
  // The capture has its top row first and the file its bottom row first, so rows are written from
  // last to first.
  for (int y = capture.height - 1; written && y >= 0; --y) {
    for (int x = 0; x < capture.width; ++x) {
      uint32_t pixel = capture.pixels[static_cast<size_t>(y) * capture.width + x];
      row[x * 3] = static_cast<uint8_t>(pixel);
      row[x * 3 + 1] = static_cast<uint8_t>(pixel >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(pixel >> 16);
    }
    written = std::fwrite(row.data(), row.size(), 1, out) == 1;
  }
  // fclose comes first in the condition so that the file is closed after a failed write too, and
  // an error while flushing counts as failure.
  return std::fclose(out) == 0 && written;
}

std::string ScreenshotPath(const char* name) {
  char configured[MAX_PATH] = {};
  std::string folder;
  if (GetEnvironmentVariableA("IXZ_SCREENSHOT_DIR", configured, MAX_PATH) > 0) {
    folder = configured;
  } else {
    folder = OwnProgramPath();
    for (int level = 0; level < 2; ++level) {  // drop the program's name, then "bin"
      size_t slash = folder.find_last_of("\\/");
      // C:\t\bin\a.exe becomes C:\t\bin, then C:\t, and the result is C:\t\screenshots.
      folder = slash == std::string::npos ? "." : folder.substr(0, slash);
    }
    folder += "\\screenshots";
  }
  // Fails harmlessly when the folder already exists. Only the last level is created, so its parent
  // must be there.
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder + "\\" + name + ".bmp";
}

// The file is written only when the capture worked.
bool SaveScreenshot(const char* name) {
  ScreenCapture capture;
  return CaptureScreenArea(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                           &capture) &&
         WriteBmpFile(capture, ScreenshotPath(name));
}
