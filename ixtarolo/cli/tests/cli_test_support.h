#pragma once

// Helpers the command-line tests share.
#include <cstdio>
#include <string>

// Everything written to a temporary file so far, read from its start; the file stays open.
inline std::string ReadBack(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  return text;
}
