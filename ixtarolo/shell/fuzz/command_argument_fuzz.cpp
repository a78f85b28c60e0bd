// Any command line, any argument number: the output stays a NUL-terminated field text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ixtarolo/engine/identifiers.h"
#include "ixtarolo/shell/command_argument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the argument number, 0 to 7, and the rest becomes the command line, so a
  // one-byte input tests an empty line.
  int n = data[0] % 8;
  std::vector<char> line(data + 1, data + size);
  line.push_back('\0');
  // Sixteen patterned bytes lie behind the field, so an overrun shows as a changed byte in the
  // loop below.
  char output[kFieldSize + 16];
  std::memset(output, 0x5A, sizeof output);
  int result = ExtractCommandArgument(line.data(), n, output);
  if (result < kArgumentPresent || result > kArgumentEmpty) std::abort();
  for (size_t i = kFieldSize; i < sizeof output; ++i) {
    if (output[i] != 0x5A) std::abort();  // written past the field
  }
  if (result != kArgumentMalformed) {
    size_t length = strnlen(output, kFieldSize);
    if (length == kFieldSize) std::abort();
    // An empty field and the "present" result exclude each other.
    if ((length == 0) != (result != kArgumentPresent)) std::abort();
    if (std::memchr(output, '"', length) != nullptr) std::abort();
  }
  return 0;
}
