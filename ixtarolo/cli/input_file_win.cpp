#include "ixtarolo/cli/input_file.h"

#include <io.h>
#include <windows.h>

#include <climits>
#include <vector>

// fopen would read the name in the ANSI code page; the wide form opens any name.
std::FILE* OpenInputFile(const std::string& utf8Path) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8Path.c_str(), -1, nullptr, 0);
  if (length <= 0) {
    return nullptr;
  }
  std::vector<wchar_t> wide(static_cast<size_t>(length));
  MultiByteToWideChar(CP_UTF8, 0, utf8Path.c_str(), -1, wide.data(), length);
  return _wfopen(wide.data(), L"rb");
}

size_t ReadAvailable(std::FILE* file, char* buffer, size_t size) {
  // fread would wait for the whole size; _read gives what the pipe or console has.
  const unsigned count = size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
  const int n = _read(_fileno(file), buffer, count);
  return n > 0 ? static_cast<size_t>(n) : 0;
}
