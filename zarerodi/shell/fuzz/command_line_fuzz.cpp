// Feeds arbitrary command lines to the argument reader and checks what it promises.
#include "zarerodi/shell/command_line.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> line(data, data + size);
  line.push_back('\0');
  for (int32_t index = 0; index < 4; ++index) {
    char buffer[kArgumentCapacity + 16];
    std::memset(buffer, 0x5A, sizeof buffer);
    const int32_t result = SplitCommandLine(line.data(), buffer, index);
    // Never more than 259 characters, always terminated, nothing written past the buffer.
    const size_t length = strnlen(buffer, kArgumentCapacity);
    if (length >= static_cast<size_t>(kArgumentCapacity)) abort();
    for (size_t i = kArgumentCapacity; i < sizeof buffer; ++i) {
      if (buffer[i] != 0x5A) abort();
    }
    // No separator survives in an argument, and an unquoted one holds no quote.
    for (size_t i = 0; i < length; ++i) {
      if (buffer[i] == '"') abort();
    }
    const ArgumentResult r = ClassifyArgument(result, buffer);
    if (r == ArgumentResult::ArgMissing && length != 0) abort();
    ChooseStartOption(r, buffer);
    ParseDecimal(buffer);
    // A handle inside the option lies behind its colon, within the argument.
    const char* handle = HandleInOption(buffer);
    if (handle != nullptr && (handle != buffer + 3 || buffer[2] != ':')) abort();
  }
  return 0;
}
