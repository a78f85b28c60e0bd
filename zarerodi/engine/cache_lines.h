// Sizes and addresses rounded to whole cache lines: what two threads write never shares a
// line, and vectors that start on a line never straddle two.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kCacheLine = 64;

constexpr size_t WholeCacheLines(size_t bytes) {
  return (bytes + kCacheLine - 1) / kCacheLine * kCacheLine;
}

// The first cache line's start at or after `earliest`.
template <typename T>
T* OnACacheLine(void* earliest) {
  return reinterpret_cast<T*>(WholeCacheLines(reinterpret_cast<uintptr_t>(earliest)));
}
