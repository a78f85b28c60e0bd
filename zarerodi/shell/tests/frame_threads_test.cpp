#include "zarerodi/shell/frame_threads.h"

#include <gtest/gtest.h>

namespace {

// One thread per processor up to four; a count the system could not give still runs.
struct Case {
  int32_t processors;
  int32_t threads;
};
constexpr Case kCases[] = {{-1, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 4}, {15, 4}, {64, 4}};

TEST(SaverFrameThreads, AFewAtMost) {
  for (const Case& c : kCases) EXPECT_EQ(SaverFrameThreads(c.processors), c.threads) << c.processors;
}

}  // namespace
