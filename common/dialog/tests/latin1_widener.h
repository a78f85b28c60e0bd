// A widener for template tests on any platform. Test texts keep to Latin-1, where
// Windows-1252 bytes equal their UTF-16 code units.
#pragma once

#include <cstdint>
#include <cstring>

inline int WidenLatin1(const char* text, uint16_t* out, int capacity) {
  int words = static_cast<int>(std::strlen(text)) + 1;
  if (capacity == 0) return words;
  if (capacity < words) return 0;
  for (int i = 0; i < words; ++i) out[i] = static_cast<unsigned char>(text[i]);
  return words;
}
