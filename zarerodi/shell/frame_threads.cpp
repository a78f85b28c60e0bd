/*
 * Limits the processor count to 1 to 4: 0 gives 1, 6 gives 4.
 */
#include "zarerodi/shell/frame_threads.h"

int32_t SaverFrameThreads(int32_t processors) {
  if (processors < 1) return 1;
  return processors < kSaverFrameThreads ? processors : kSaverFrameThreads;
}
