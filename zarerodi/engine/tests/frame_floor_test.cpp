// The memory floor's sweep: the drawn bytes stay, the smoke becomes a copy of them, nothing
// past either end is touched, whatever the lengths and alignments.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "zarerodi/engine/frame_floor.h"

namespace {

// Each case sets up one run: the test places two pointers inside oversized blocks, calls
// MoveFrameFloor once, then checks both blocks from end to end.
struct FloorCase {
  size_t bytes;
  size_t drawnOffset;  // from a 64-byte boundary
  size_t smokeOffset;
};

constexpr FloorCase kFloorCases[] = {
    {0, 0, 0},  {1, 0, 3},   {15, 1, 0},    {16, 0, 0},    {17, 5, 9},
    {100, 3, 13}, {4096, 0, 1}, {11712 * 3, 7, 2}, {11712 * 3 + 5, 1, 15},
};

class FrameFloorTest : public ::testing::TestWithParam<FloorCase> {};

TEST_P(FrameFloorTest, KeepsDrawnAndCopiesItIntoSmoke) {
  const FloorCase& c = GetParam();
  constexpr size_t kEdge = 64;
  std::vector<uint8_t> drawnBlock(c.bytes + 3 * kEdge), smokeBlock(c.bytes + 3 * kEdge, 0xA5);
  // 37 is odd, so the bytes repeat only every 256, and a copy shifted by less than that shows up.
  for (size_t i = 0; i < drawnBlock.size(); ++i) drawnBlock[i] = static_cast<uint8_t>(i * 37 + 11);
  auto aligned = [&](std::vector<uint8_t>& block, size_t offset) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(block.data()) + kEdge;
    // The rounded start lies 64 to 127 bytes into the block, so with offsets up to 15 at least 50
    // of the 192 spare bytes remain behind the range.
    return reinterpret_cast<uint8_t*>((start + 63) / 64 * 64 + offset);
  };
  uint8_t* drawn = aligned(drawnBlock, c.drawnOffset);
  uint8_t* smoke = aligned(smokeBlock, c.smokeOffset);
  const std::vector<uint8_t> drawnBefore = drawnBlock;

  MoveFrameFloor(drawn, smoke, c.bytes);

  EXPECT_EQ(drawnBlock, drawnBefore);
  for (uint8_t* p = smokeBlock.data(); p < smokeBlock.data() + smokeBlock.size(); ++p) {
    // With a length of 0 no byte is inside, so the whole smoke block must still hold the filler.
    const bool inside = p >= smoke && p < smoke + c.bytes;
    ASSERT_EQ(*p, inside ? drawn[p - smoke] : 0xA5) << "byte " << p - smoke;
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, FrameFloorTest, ::testing::ValuesIn(kFloorCases));

}  // namespace
