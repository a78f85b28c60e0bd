#include "zarerodi/shell/saver_input.h"

bool PointerEndsSaver(PointerWatch& watch, int32_t x, int32_t y) {
  if (watch.firstX == 0 && watch.firstY == 0) {
    watch.firstX = x;
    watch.firstY = y;
    return false;
  }
  // The same allowance in every direction, so a small nudge to the left or up is forgiven too.
  const int64_t dx = static_cast<int64_t>(x) - watch.firstX;
  const int64_t dy = static_cast<int64_t>(y) - watch.firstY;
  return dx > kPointerDeadZone || dx < -kPointerDeadZone || dy > kPointerDeadZone ||
         dy < -kPointerDeadZone;
}

bool InputEndsSaver(uint32_t& firstInputSeen) {
  if (firstInputSeen == 0) {
    firstInputSeen = 1;
    return false;
  }
  return true;
}
