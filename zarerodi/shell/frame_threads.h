// How many threads share a large frame in the screen saver.
#pragma once

#include <cstdint>

// A few: the frame passes are bound by memory, which four threads fill on common machines, and
// a saver should leave the other cores asleep. One per processor on smaller machines.
constexpr int32_t kSaverFrameThreads = 4;

// Threads for frames larger than one 4K screen, the animation thread included.
constexpr int32_t SaverFrameThreads(int32_t processors) {
  if (processors < 1) return 1;
  return processors < kSaverFrameThreads ? processors : kSaverFrameThreads;
}
