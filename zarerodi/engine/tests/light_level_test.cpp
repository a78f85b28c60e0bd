// Where the light ends: the fast forms light no block past LastLitDistance, so every block
// past it must be dark in the plain brightness, and every block within it lit.
#include <gtest/gtest.h>

#include <cstdint>

#include "zarerodi/engine/light_level.h"

namespace {

// Every squared distance up to past the radius: tiny radii, around powers of two, and the
// radii of fresh and fading bursts on large screens.
TEST(LightLevel, LitExactlyUpToTheLastLitDistance) {
  for (const uint32_t radius : {1u, 2u, 3u, 5u, 50u, 127u, 128u, 1023u, 1024u, 1200u, 1600u, 3501u}) {
    SCOPED_TRACE(radius);
    const uint32_t last = LastLitDistance(radius);
    for (uint32_t d2 = 0; d2 <= radius * radius + 2 * radius + 1; ++d2) {
      ASSERT_EQ(BlockLevel(d2, radius) != 0, d2 <= last) << d2;
    }
  }
}

// Radii too large to walk whole: the edge itself and a stretch either side of it.
TEST(LightLevel, LastLitDistanceOfLargeRadii) {
  for (const uint32_t radius : {4095u, 4096u, 32767u, 32768u, 65535u}) {
    SCOPED_TRACE(radius);
    const uint32_t last = LastLitDistance(radius);
    EXPECT_LT(last, radius * radius);
    for (uint32_t d2 = last - 100000; d2 <= last + 100000; ++d2) {
      ASSERT_EQ(BlockLevel(d2, radius) != 0, d2 <= last) << d2;
    }
  }
}

TEST(LightLevel, SquareRootDown) {
  struct Case {
    uint32_t value, root;
  };
  constexpr Case kCases[] = {
      {0, 0},          {1, 1},         {2, 1},         {3, 1},
      {4, 2},          {15, 3},        {16, 4},        {17, 4},
      {16777215, 4095}, {16777216, 4096}, {4294836224u, 65534}, {4294836225u, 65535},
      {4294967295u, 65535},
  };
  for (const Case& c : kCases) EXPECT_EQ(SquareRootDown(c.value), c.root) << c.value;
}

}  // namespace
