#include "ixtarolo/cli/open_file.h"

#include <windows.h>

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
