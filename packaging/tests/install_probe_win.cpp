// Watches the programs the install tests start: waits for their windows and reads them,
// waits for processes to end. Prints UTF-8, one text per line.
//   install-probe window SECONDS TITLE_PREFIX [close]   the first window, its title and texts
//   install-probe gone SECONDS IMAGE_NAME...           until no such process runs
// Exit code 0 when found (window) or ended (gone), 1 on time-out, 2 for bad arguments.
#include <windows.h>
#include <tlhelp32.h>

#include <cwchar>
#include <string>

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
  wchar_t text[1024] = {};
  // WM_GETTEXT rather than GetWindowText: the latter does not read controls of other processes.
  SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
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

BOOL CALLBACK PrintChild(HWND window, LPARAM) {
  std::wstring text = WindowText(window);
  // Icon statics answer with their resource ordinal, which is no text.
  bool ordinal = !text.empty() && text[0] == L'\xFFFF';
  if (!text.empty() && !ordinal && IsWindowVisible(window)) PrintLine(text);
  return TRUE;
}

int WaitForWindow(const wchar_t* titlePrefix, DWORD seconds, bool close) {
  DWORD start = GetTickCount();
  WindowSearch search{titlePrefix, nullptr};
  while (GetTickCount() - start < seconds * 1000) {
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    if (search.found) {
      // Let the window finish filling its controls before reading them.
      Sleep(500);
      PrintLine(WindowText(search.found));
      EnumChildWindows(search.found, PrintChild, 0);
      if (close) PostMessageW(search.found, WM_CLOSE, 0, 0);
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

}  // namespace

int main() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args || count < 4) return 2;
  std::wstring command = args[1];
  DWORD seconds = wcstoul(args[2], nullptr, 10);
  if (command == L"window") {
    bool close = count > 4 && std::wstring(args[4]) == L"close";
    return WaitForWindow(args[3], seconds, close);
  }
  if (command == L"gone") return WaitUntilGone(args + 3, count - 3, seconds);
  return 2;
}
