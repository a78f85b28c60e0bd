#include "ixtarolo/cli/input_file.h"

#include <unistd.h>

#include <cerrno>

std::FILE* OpenInputFile(const std::string& utf8Path) {
  return std::fopen(utf8Path.c_str(), "rb");
}

size_t ReadAvailable(std::FILE* file, char* buffer, size_t size) {
  // fread would wait for the whole size; read gives what the pipe or terminal has.
  ssize_t n;
  do {
    n = read(fileno(file), buffer, size);
  } while (n < 0 && errno == EINTR);
  return n > 0 ? static_cast<size_t>(n) : 0;
}
