#include "ixtarolo/cli/input_file.h"

#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "ixtarolo/cli/interrupt.h"

namespace {

std::vector<wchar_t> WidePath(const std::string& utf8Path) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8Path.c_str(), -1, nullptr, 0);
  std::vector<wchar_t> wide(static_cast<size_t>(length > 0 ? length : 1), L'\0');
  if (length > 0) MultiByteToWideChar(CP_UTF8, 0, utf8Path.c_str(), -1, wide.data(), length);
  return wide;
}

}  // namespace

// fopen would read the name in the ANSI code page; the wide form opens any name.
OpenedFile OpenInputFile(const std::string& utf8Path) {
  const std::vector<wchar_t> wide = WidePath(utf8Path);
  if (wide[0] == L'\0') return {nullptr, ENOENT};
  std::FILE* file = _wfopen(wide.data(), L"rb");
  if (file != nullptr) return {file, 0};
  const int error = errno;
  // Windows refuses to open a directory as a file, with "access denied".
  const DWORD attributes = GetFileAttributesW(wide.data());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return {nullptr, EISDIR};
  }
  return {nullptr, error};
}

long SystemRead(int descriptor, char* buffer, size_t size) {
  const unsigned count = size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
  return _read(descriptor, buffer, count);
}

ReadResult ReadAvailable(std::FILE* file, char* buffer, size_t size, ReadCall read) {
  // fread would wait for the whole size; _read gives what the pipe or console has.
  const int descriptor = _fileno(file);
  for (;;) {
    const long n = read(descriptor, buffer, size);
    if (n >= 0) return {static_cast<size_t>(n), 0};
    const int error = errno;
    if (error == EAGAIN) {
      Sleep(10);  // a pipe has no readiness to wait for here; look again shortly
    } else if (error != EINTR) {
      return {0, error};
    }
    // Ctrl-C cut the wait short: the input ends here, and the batch with the rows it has.
    if (Interrupted()) return {0, 0};
  }
}

int64_t InputSize(std::FILE* file) {
  struct _stati64 status;
  if (_fstati64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
    return -1;
  }
  return static_cast<int64_t>(status.st_size);
}

bool IsTerminal(std::FILE* file) {
  // _isatty is true for the NUL device as well; only a console has a console mode.
  DWORD mode = 0;
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}
