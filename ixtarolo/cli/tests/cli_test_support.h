#pragma once

// Helpers the command-line tests share.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "ixtarolo/cli/csv.h"

// Everything written to a temporary file so far, read from its start; the file stays open.
inline std::string ReadBack(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  return text;
}

// Bytes handed out as reads of at most `chunk` bytes.
struct ByteSource {
  std::string_view bytes;
  size_t position = 0;
  size_t chunk = static_cast<size_t>(-1);
};

inline ReadResult ReadByteSource(void* context, char* buffer, size_t size) {
  ByteSource& source = *static_cast<ByteSource*>(context);
  size_t n = source.bytes.size() - source.position;
  if (n > size) n = size;
  if (n > source.chunk) n = source.chunk;
  std::memcpy(buffer, source.bytes.data() + source.position, n);
  source.position += n;
  return {n, 0};
}
