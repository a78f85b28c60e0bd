// The brightness of a block of the light: the plain pass lights every block by it, and the
// fast forms find from it where the light ends.
#pragma once

#include <cmath>
#include <cstdint>

#include "zarerodi/engine/pass_kernels.h"

// The brightness of the 2 x 2 block whose top-left pixel lies d2 from the light point.
inline uint32_t BlockLevel(uint32_t d2, uint32_t radius) {
  // Radius 0 means the light is off: even the point itself stays dark.
  if (radius == 0 || d2 > radius * radius) return 0;
  const float s = std::sqrt(static_cast<float>(d2));
  const float u = 1.0f - s / static_cast<float>(radius);
  const int32_t level = RoundToInt(((u * u) * (u * u)) * 255.0f);
  return level < 0 ? 0 : (level > 255 ? 255 : static_cast<uint32_t>(level));
}

// The largest squared distance whose block is lit at all, for 0 < radius < 65536. Every step
// of BlockLevel rounds a value that only falls (or, for the square of u >= 0, only rises) as
// d2 grows, so the brightness never grows with distance: every block farther out is dark.
// Well inside the radius: a level of 1 needs u^4 >= 0.5 / 255, u >= 0.21.
inline uint32_t LastLitDistance(uint32_t radius) {
  uint32_t lit = 0;                      // BlockLevel(0) is 255
  uint32_t dark = radius * radius + 1;   // past the radius
  while (dark - lit > 1) {
    const uint32_t middle = lit + (dark - lit) / 2;
    if (BlockLevel(middle, radius) != 0) {
      lit = middle;
    } else {
      dark = middle;
    }
  }
  return lit;
}

// floor(sqrt(v)), exactly.
inline uint32_t SquareRootDown(uint32_t v) {
  uint64_t root = static_cast<uint64_t>(std::sqrt(static_cast<double>(v)));
  while (root * root > v) --root;
  while ((root + 1) * (root + 1) <= v) ++root;
  return static_cast<uint32_t>(root);
}
