// The saver's rules for user activity: the first key or click is forgiven, the pointer may
// wander inside a dead zone around where it was first seen.
#pragma once

#include <cstdint>

constexpr int32_t kPointerDeadZone = 100;

struct PointerWatch {
  int32_t firstX;
  int32_t firstY;  // both 0: no first position yet
};

// Feeds one pointer position; true when it is far enough from the first one to end the saver.
bool PointerEndsSaver(PointerWatch& watch, int32_t x, int32_t y);

// Feeds one key or button message; true when it ends the saver (every one after the first).
bool InputEndsSaver(uint32_t& firstInputSeen);
