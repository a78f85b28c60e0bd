/*
 * Builds the About box's short strings in buffers the caller owns. Both writers share one bounded
 * append that starts at the buffer's current NUL, so the buffer must already hold a terminated
 * string.
 */
#include "ixtarolo/shell/about_texts.h"

#include <cstring>

namespace {

// Copies up to length bytes of text to the end of buffer, always leaving a NUL.
void AppendBounded(char* buffer, size_t size, const char* text, size_t length) {
  size_t used = std::strlen(buffer);
  // Written as used + 1, since size - 1 would wrap round for a size of 0.
  if (used + 1 >= size) return;
  size_t room = size - 1 - used;
  if (length > room) length = room;
  std::memcpy(buffer + used, text, length);
  buffer[used + length] = '\0';
}

}  // namespace

void MakeLinkLabel(const char* address, char* label, size_t size) {
  if (size == 0) return;
  label[0] = '\0';
  const char* host = std::strstr(address, "://");
  host = host != nullptr ? host + 3 : address;
  size_t hostLength = std::strcspn(host, "/");
  AppendBounded(label, size, "[ ", 2);
  AppendBounded(label, size, host, hostLength);
  AppendBounded(label, size, " ]", 2);
}

bool IsWebAddress(const char* address) { return std::strstr(address, "://") != nullptr; }

void AppendVersionToTitle(char* title, size_t size, const char* version) {
  AppendBounded(title, size, " Version: ", 10);
  AppendBounded(title, size, version, std::strlen(version));
}
