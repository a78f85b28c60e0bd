/*
 * Checks the two input rules that end the saver: pointer travel beyond a dead zone, and a second
 * key or similar input after a first forgiven one. The caller owns the state carried between
 * calls, a PointerWatch or a counter, and starts it at zero.
 */
#include "zarerodi/shell/saver_input.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Move {
  int32_t x, y;
};

struct PointerCase {
  const char* name;
  Move moves[3];
  // Unused entries of moves are zero and would read as the position (0, 0), so the loop must stop
  // at count.
  int count;
  int endsAt;  // index of the move that ends the saver, -1 for none
};

// A 100-pixel allowance around the first position in every direction; (0, 0) is "not seen yet".
constexpr PointerCase kPointerCases[] = {
    {"FirstMoveOnlyRecords", {{500, 500}}, 1, -1},
    {"Right100Stays", {{500, 500}, {600, 500}}, 2, -1},
    {"Right101Ends", {{500, 500}, {601, 500}}, 2, 1},
    {"Down101Ends", {{500, 500}, {500, 601}}, 2, 1},
    {"Left100Stays", {{500, 500}, {400, 500}}, 2, -1},
    {"Left101Ends", {{500, 500}, {399, 500}}, 2, 1},
    {"UpOneStays", {{500, 500}, {500, 499}}, 2, -1},
    {"Up101Ends", {{500, 500}, {500, 399}}, 2, 1},
    {"DiagonalInsideStays", {{500, 500}, {590, 410}, {410, 590}}, 3, -1},
    {"OriginLeavesUnset", {{0, 0}, {700, 700}, {750, 750}}, 3, -1},
    {"OriginThenFar", {{0, 0}, {700, 700}, {801, 700}}, 3, 2},
};

class PointerTest : public testing::TestWithParam<PointerCase> {};

TEST_P(PointerTest, DeadZone) {
  const PointerCase& c = GetParam();
  PointerWatch watch = {0, 0};
  int endedAt = -1;
  for (int i = 0; i < c.count; ++i) {
    // The call stands before the endedAt test so that the watch sees every move, while endedAt
    // keeps the first end. In OriginThenFar, (0, 0) records nothing, (700, 700) becomes the start,
    // and x = 801 is 101 away, which gives index 2.
    if (PointerEndsSaver(watch, c.moves[i].x, c.moves[i].y) && endedAt < 0) endedAt = i;
  }
  EXPECT_EQ(endedAt, c.endsAt);
}

INSTANTIATE_TEST_SUITE_P(Table, PointerTest, testing::ValuesIn(kPointerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaverInput, FirstKeyForgivenSecondEnds) {
  uint32_t seen = 0;
  EXPECT_FALSE(InputEndsSaver(seen));
  EXPECT_EQ(seen, 1u);
  EXPECT_TRUE(InputEndsSaver(seen));
  EXPECT_TRUE(InputEndsSaver(seen));
}

}  // namespace
