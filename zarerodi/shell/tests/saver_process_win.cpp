/*
 * Drives the saver as a separate process: starts it, finds its windows by process id, reads its
 * message box and exit code, and sets up or inspects its registry values. Window searches all go
 * through FindProcessWindow, which polls the top-level windows. The registry helpers share one key
 * under the current user, so what one test leaves there is seen by the next.
 */
#include "zarerodi/shell/tests/saver_process_win.h"

#include "zarerodi/shell/saver_settings.h"

namespace {

// Carries the filters into the EnumWindows callback and the match back out. A null class name or
// title prefix matches any window.
struct ProcessWindowQuery {
  DWORD processId;
  const char* className;
  const char* titlePrefix;
  HWND found;
};

BOOL CALLBACK MatchProcessWindow(HWND window, LPARAM lParam) {
  auto& query = *reinterpret_cast<ProcessWindowQuery*>(lParam);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId != query.processId || !IsWindowVisible(window)) return TRUE;
  if (query.className != nullptr && ClassNameOf(window) != query.className) return TRUE;
  // rfind from position 0 can match only at the start, which makes this a prefix test.
  if (query.titlePrefix != nullptr && WindowText(window).rfind(query.titlePrefix, 0) != 0) return TRUE;
  query.found = window;
  return FALSE;
}

HWND FindProcessWindow(DWORD processId, const char* className, const char* titlePrefix,
                       DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    ProcessWindowQuery query = {processId, className, titlePrefix, nullptr};
    EnumWindows(MatchProcessWindow, reinterpret_cast<LPARAM>(&query));
    // The search comes before the time check, so a timeout of 0 still looks once;
    // WaitForProcessBox relies on that. The unsigned difference stays right when the tick count
    // wraps.
    if (query.found != nullptr || GetTickCount() - start >= timeoutMs) return query.found;
    PumpMessagesFor(20);
  }
}

BOOL CALLBACK FindIconStatic(HWND child, LPARAM lParam) {
  // The box keeps an empty icon static when it shows no icon.
  DWORD_PTR icon = 0;
  // The static's type is a number in the low style bits, not a flag, hence mask and compare. The
  // timeout keeps a hung saver from blocking the test.
  if (ClassNameOf(child) == "Static" && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
      SendMessageTimeoutA(child, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 3000, &icon) && icon != 0) {
    *reinterpret_cast<bool*>(lParam) = true;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

void PlacePointer(int x, int y) {
  // Centred on the target: x = 600 gives a window from 580 to 620. It is destroyed only after the
  // wait for the new position, because the move depends on it.
  HWND window = CreateWindowA("STATIC", "pointer", WS_POPUP | WS_VISIBLE, x - 20, y - 20, 40, 40,
                              nullptr, nullptr, nullptr, nullptr);
  BringToFront(window);
  SetCursorPos(x, y);
  WaitUntil([&] {
    POINT at;
    return GetCursorPos(&at) && at.x == x && at.y == y;
  });
  DestroyWindow(window);
}

bool BoxHasIcon(HWND box) {
  bool found = false;
  EnumChildWindows(box, FindIconStatic, reinterpret_cast<LPARAM>(&found));
  return found;
}

std::string SaverPath() {
  std::string path = OwnProgramPath();
  // With no backslash in the path, npos + 1 wraps to 0 and the bare file name is left.
  return path.substr(0, path.find_last_of('\\') + 1) + "zarerodi.scr";
}

bool StartSaver(const std::string& arguments, RunningProcess* running) {
  // Nothing is put between path and arguments, so arguments must begin with a space, as in " /p
  // 123".
  return StartProcess(("\"" + SaverPath() + "\"" + arguments).c_str(), running);
}

HWND WaitForSaverWindow(const RunningProcess& running, const char* titlePrefix, DWORD timeoutMs) {
  return FindProcessWindow(running.processId, nullptr, titlePrefix, timeoutMs);
}

long EndOfProcess(RunningProcess& running, DWORD timeoutMs) {
  DWORD code = 0;
  if (!WaitForProcess(running, timeoutMs, &code)) return -1;
  return static_cast<long>(code);
}

bool WaitForProcessBox(const RunningProcess& running, DWORD timeoutMs, MessageBoxSeen* seen) {
  HWND box = nullptr;
  if (!WaitUntil([&] {
        box = FindProcessWindow(running.processId, "#32770", nullptr, 0);
        // #32770 is the dialog class and 0xFFFF the id of a message box's text. Waiting for the
        // text avoids reading a box that is still being built.
        return box != nullptr && GetDlgItem(box, 0xFFFF) != nullptr;
      }, timeoutMs))
    return false;
  // The box is read by way of its owner, so the comparison makes sure that it is the same box.
  return WaitForMessageBox(GetWindow(box, GW_OWNER), 1000, seen) && seen->window == box;
}

void DeleteSettingsKey() { RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey); }

// Any registry type is let through and checked afterwards, so *value may be overwritten even when
// the result is false, for example by a four-byte string.
bool ReadSettingValue(const char* name, DWORD* value) {
  DWORD size = sizeof *value;
  DWORD type = 0;
  return RegGetValueA(HKEY_CURRENT_USER, kSettingsKey, name, RRF_RT_ANY, &type, value, &size) ==
             ERROR_SUCCESS &&
         type == REG_DWORD && size == 4;
}

void WriteSettingValue(const char* name, DWORD type, const void* data, DWORD size) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
}

// A missing key gives false, so true also tells that the key exists. Subkeys are not counted.
bool SettingsKeyIsEmpty() {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD values = 0;
  RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                   nullptr, nullptr, nullptr);
  RegCloseKey(key);
  return values == 0;
}
