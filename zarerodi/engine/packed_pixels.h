// Plotting through a packed list: the fast forms first pack the offsets of the pixels a run of
// sparks shows, with no branch on how many of a register's sparks those are, then write them in
// one loop of known length. A branch per register would be mispredicted about as often as not.
#pragma once

#include <cstdint>
#include <cstring>

// Offsets packed before they are written: the list stays in the first-level cache.
constexpr int32_t kPackedPixels = 512;

// Appends the words of `lanes` whose bit is set in mask to out[count...], in lane order, and
// returns the new count. Writes out[count] to out[count + laneCount - 1] whatever the mask.
inline int32_t PackChosenWords(const uint32_t* lanes, int32_t laneCount, uint32_t mask,
                               uint32_t* out, int32_t count) {
  for (int32_t lane = 0; lane < laneCount; ++lane) {
    out[count] = lanes[lane];
    count += static_cast<int32_t>((mask >> lane) & 1u);
  }
  return count;
}

// Writes the colour's blue, green, red bytes at each offset.
inline void PutPackedPixels(uint8_t* frame, const uint32_t* offsets, int32_t count, uint32_t color) {
  const uint16_t blueGreen = static_cast<uint16_t>(color);
  const uint8_t red = static_cast<uint8_t>(color >> 16);
  for (int32_t i = 0; i < count; ++i) {
    uint8_t* at = frame + offsets[i];
    std::memcpy(at, &blueGreen, sizeof blueGreen);  // little-endian: blue, then green
    at[2] = red;
  }
}

// Writes the list once it holds kPackedPixels offsets or more, and returns how many it holds
// after: the list has room for one more register beyond that mark.
inline int32_t PutPackedPixelsWhenFull(uint8_t* frame, const uint32_t* offsets, int32_t count,
                                       uint32_t color) {
  if (count < kPackedPixels) return count;
  PutPackedPixels(frame, offsets, count, color);
  return 0;
}
