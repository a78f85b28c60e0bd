#pragma once

// Eight bytes at a time in a 64-bit word, for scans over text that would otherwise branch on
// every byte.
#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr uint64_t kEveryByte = 0x0101010101010101u;
constexpr uint64_t kHighBits = 0x8080808080808080u;

inline uint64_t LoadWord(const char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The high bit of every byte of word that is zero, and no other bit.
inline uint64_t ZeroBytes(uint64_t word) {
  constexpr uint64_t kLow7 = ~kHighBits;
  return ~(((word & kLow7) + kLow7) | word | kLow7);
}

// The place of the lowest byte marked by ZeroBytes, counting from the first byte in memory.
inline size_t LowestByte(uint64_t marks) {
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "bytes are counted from the low end");
  return static_cast<size_t>(__builtin_ctzll(marks)) / 8;
}

// The place of the highest byte marked by ZeroBytes.
inline size_t HighestByte(uint64_t marks) {
  return static_cast<size_t>(63 - __builtin_clzll(marks)) / 8;
}
