// Watches the programs the install tests start: waits for their windows and reads them,
// waits for processes to end. Prints UTF-8, one text per line.
//   install-probe window SECONDS TITLE_PREFIX [ACTION...]
//       waits for a visible top-level window, prints its title and the texts of its controls
//       (check boxes and radio buttons as "[x] text" or "[ ] text"), then does the actions:
//       until:TEXT waits until a control shows TEXT as printed (leading ones before printing),
//       click:TEXT presses the button of that text once it is enabled, close closes the window.
//   install-probe gone SECONDS IMAGE_NAME...
//       waits until no process of these file names runs.
//   install-probe hold SECONDS FILE COMMAND_LINE
//       opens FILE sharing only reading, so that nobody can delete it, runs COMMAND_LINE, lets
//       FILE go after SECONDS and returns the command's exit code once it has ended.
//   install-probe version FILE
//       prints the file's version data as NAME=VALUE lines: the fixed versions, the first
//       translation and the strings of that translation's table.
// Exit code 0 when done, 1 on time-out, 2 for bad arguments.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

void PrintLine(const std::wstring& text) {
  std::string bytes;
  int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr,
                                 0, nullptr, nullptr);
  bytes.resize(static_cast<size_t>(size));
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  bytes += '\n';
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()),
            &written, nullptr);
}

std::wstring WindowText(HWND window) {
  // Room for a whole licence text.
  wchar_t text[4096] = {};
  // WM_GETTEXT rather than GetWindowText: the latter does not read controls of other processes.
  SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                      2000, nullptr);
  return text;
}

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix) {
  size_t length = wcslen(prefix);
  return text.size() >= length && _wcsnicmp(text.c_str(), prefix, length) == 0;
}

struct WindowSearch {
  const wchar_t* titlePrefix;
  HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<WindowSearch*>(context);
  if (IsWindowVisible(window) && StartsWithNoCase(WindowText(window), search->titlePrefix)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

bool IsCheckable(HWND window) {
  wchar_t className[32] = {};
  GetClassNameW(window, className, 32);
  if (_wcsicmp(className, L"Button") != 0) return false;
  LONG type = GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
         type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE;
}

// The line a visible control is printed as; empty for a control without text.
std::wstring ControlLine(HWND window) {
  std::wstring text = WindowText(window);
  // Icon statics answer with their resource ordinal, which is no text.
  bool ordinal = !text.empty() && text[0] == L'\xFFFF';
  if (text.empty() || ordinal || !IsWindowVisible(window)) return std::wstring();
  if (IsCheckable(window)) {
    bool checked = SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
    text = (checked ? L"[x] " : L"[ ] ") + text;
  }
  return text;
}

BOOL CALLBACK PrintChild(HWND window, LPARAM) {
  std::wstring line = ControlLine(window);
  if (!line.empty()) PrintLine(line);
  return TRUE;
}

void PrintWindow(HWND window) {
  PrintLine(WindowText(window));
  EnumChildWindows(window, PrintChild, 0);
}

struct LineSearch {
  const wchar_t* line;
  bool found;
};

BOOL CALLBACK MatchLine(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<LineSearch*>(context);
  search->found = ControlLine(window) == search->line;
  return !search->found;
}

// A page fills its controls after it shows: waits until one shows the line.
bool WaitForLine(HWND window, const wchar_t* line, DWORD start, DWORD seconds) {
  while (GetTickCount() - start < seconds * 1000) {
    LineSearch search{line, false};
    EnumChildWindows(window, MatchLine, reinterpret_cast<LPARAM>(&search));
    if (search.found) return true;
    Sleep(100);
  }
  return false;
}

bool IsWait(const wchar_t* action) { return std::wstring(action).rfind(L"until:", 0) == 0; }

struct ButtonSearch {
  const wchar_t* text;
  HWND found;
};

BOOL CALLBACK MatchButton(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<ButtonSearch*>(context);
  if (IsWindowVisible(window) && IsWindowEnabled(window) && WindowText(window) == search->text) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

bool ClickButton(HWND dialog, const wchar_t* text, DWORD start, DWORD seconds) {
  while (GetTickCount() - start < seconds * 1000) {
    ButtonSearch search{text, nullptr};
    EnumChildWindows(dialog, MatchButton, reinterpret_cast<LPARAM>(&search));
    if (search.found) {
      SendMessageTimeoutW(search.found, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
      return true;
    }
    Sleep(100);
  }
  return false;
}

int WaitForWindow(const wchar_t* titlePrefix, DWORD seconds, wchar_t** actions, int count) {
  DWORD start = GetTickCount();
  WindowSearch search{titlePrefix, nullptr};
  while (GetTickCount() - start < seconds * 1000) {
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    if (search.found) {
      int next = 0;
      for (; next < count && IsWait(actions[next]); ++next) {
        if (!WaitForLine(search.found, actions[next] + 6, start, seconds)) {
          PrintWindow(search.found);
          return 1;
        }
      }
      PrintWindow(search.found);
      for (int i = next; i < count; ++i) {
        std::wstring action = actions[i];
        if (IsWait(actions[i])) {
          if (!WaitForLine(search.found, actions[i] + 6, start, seconds)) return 1;
        } else if (action == L"close") {
          PostMessageW(search.found, WM_CLOSE, 0, 0);
        } else if (action.rfind(L"click:", 0) == 0) {
          if (!ClickButton(search.found, action.c_str() + 6, start, seconds)) return 1;
        } else {
          return 2;
        }
      }
      return 0;
    }
    Sleep(100);
  }
  return 1;
}

bool ProcessRunning(wchar_t** names, int count) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  bool running = false;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && !running;
       more = Process32NextW(snapshot, &entry)) {
    for (int i = 0; i < count && !running; ++i) running = _wcsicmp(entry.szExeFile, names[i]) == 0;
  }
  CloseHandle(snapshot);
  return running;
}

int WaitUntilGone(wchar_t** names, int count, DWORD seconds) {
  DWORD start = GetTickCount();
  while (GetTickCount() - start < seconds * 1000) {
    if (!ProcessRunning(names, count)) return 0;
    Sleep(100);
  }
  return 1;
}

std::wstring DottedVersion(DWORD high, DWORD low) {
  wchar_t text[64];
  swprintf(text, 64, L"%u.%u.%u.%u", HIWORD(high), LOWORD(high), HIWORD(low), LOWORD(low));
  return text;
}

int PrintVersionData(const wchar_t* file) {
  DWORD unused = 0;
  DWORD size = GetFileVersionInfoSizeW(file, &unused);
  if (size == 0) return 1;
  std::vector<char> data(size);
  if (!GetFileVersionInfoW(file, 0, size, data.data())) return 1;
  VS_FIXEDFILEINFO* fixed = nullptr;
  WORD* translation = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) ||
      !VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translation), &length) || length < 4) {
    return 1;
  }
  PrintLine(L"FixedFileVersion=" + DottedVersion(fixed->dwFileVersionMS, fixed->dwFileVersionLS));
  PrintLine(L"FixedProductVersion=" +
            DottedVersion(fixed->dwProductVersionMS, fixed->dwProductVersionLS));
  wchar_t table[16];
  swprintf(table, 16, L"%04X%04X", translation[0], translation[1]);
  PrintLine(L"Translation=" + std::wstring(table, 4) + L" " + std::wstring(table + 4, 4));
  const wchar_t* names[] = {L"Comments",       L"CompanyName",    L"FileDescription",
                            L"FileVersion",    L"InternalName",   L"LegalCopyright",
                            L"OriginalFilename", L"ProductName",  L"ProductVersion"};
  for (const wchar_t* name : names) {
    std::wstring query = std::wstring(L"\\StringFileInfo\\") + table + L"\\" + name;
    wchar_t* value = nullptr;
    if (VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length)) {
      PrintLine(std::wstring(name) + L"=" + value);
    }
  }
  return 0;
}

// The uninstaller is started while something else still has its file open, as its own
// first copy may when the copy it started begins to delete.
int RunWhileHeld(const wchar_t* file, DWORD seconds, const wchar_t* commandLine) {
  HANDLE held = CreateFileW(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (held == INVALID_HANDLE_VALUE) return 2;
  std::vector<wchar_t> line(commandLine, commandLine + std::wcslen(commandLine) + 1);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    CloseHandle(held);
    return 2;
  }
  Sleep(seconds * 1000);
  CloseHandle(held);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args && count == 3 && std::wstring(args[1]) == L"version") return PrintVersionData(args[2]);
  if (!args || count < 4) return 2;
  std::wstring command = args[1];
  DWORD seconds = wcstoul(args[2], nullptr, 10);
  if (command == L"window") {
    return WaitForWindow(args[3], seconds, args + 4, count - 4);
  }
  if (command == L"gone") return WaitUntilGone(args + 3, count - 3, seconds);
  if (command == L"hold" && count == 5) return RunWhileHeld(args[3], seconds, args[4]);
  return 2;
}
