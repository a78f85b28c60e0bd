/*
 * Holds the one definition of the shared animation state, the routine that returns it to its
 * starting values, and the replaceable tick source behind ReadTick. An object at file scope runs
 * that reset during static initialisation, after zarerodisState itself, which is defined above it.
 * The tick source sits outside the record, so a reset leaves it as it was.
 */
#include "zarerodi/engine/zarerodis_state.h"

#include <cstring>

ZarerodisState zarerodisState;

namespace {

uint32_t ZeroTick() { return 0; }

std::atomic<TickSource> tickSource{ZeroTick};

float FloatFromBits(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

void SetTickSource(TickSource source) {
  // A null source selects ZeroTick, so ReadTick can call the loaded pointer without a check.
  tickSource.store(source ? source : ZeroTick, std::memory_order_relaxed);
}

uint32_t ReadTick() { return tickSource.load(std::memory_order_relaxed)(); }

void ResetZarerodisState() {
  ZarerodisState& s = zarerodisState;
  constexpr auto r = std::memory_order_relaxed;
  s.randomState.store(1113335557u, r);
  s.frameWidth.store(123, r);
  s.frameHeight.store(123, r);
  s.lightX.store(123, r);
  s.lightY.store(123, r);
  s.lightIntensity.store(123, r);
  // The constants by bit pattern, so no compiler's decimal conversion can move them.
  s.lightDecay = FloatFromBits(0x3F6B851F);
  s.gravity = FloatFromBits(0x397BA882);
  s.minVisibleSpeed = FloatFromBits(0x3A27C5AC);
  s.shellCount.store(5, r);
  s.sparksPerShell.store(400, r);
  s.maxPower.store(5, r);
  s.maxLife.store(500, r);
  s.stepsPerFrame.store(16, r);
  s.frameCount.store(0, r);
  s.airOn.store(1, r);
  s.farOn.store(0, r);
  s.blurOn.store(1, r);
  s.clickShell.store(0, r);
  s.stopRequested.store(0, r);
  s.smokeFade = 1;
  for (int32_t i = 0; i < kShellColorCount; ++i) s.colors[i] = ShellColors[i];
  s.frameHeaderWidth.store(0, r);
  s.frameHeaderHeight.store(0, r);
  // The pointers are dropped here and the allocator is cleared below, so blocks must be released
  // before a reset.
  s.drawBuffer = nullptr;
  s.showBuffer = nullptr;
  s.shells = nullptr;
  s.foundPixels = nullptr;
  // Only the count is cleared; old entries in monitors stay.
  s.monitorCount = 0;
  s.blocks = FrameBlocks{};
  s.allocator = BlockAllocator{};
  s.shellsAllocated = 0;
  s.sparksAllocated = 0;
  for (uint32_t i = 0; i < kPendingClickSlots; ++i) {
    s.clicks.x[i].store(0, r);
    s.clicks.y[i].store(0, r);
  }
  s.clicks.written.store(0, r);
  s.clicks.taken.store(0, r);
}

namespace {
// The record starts with its initial values before any other code runs.
struct InitialState {
  InitialState() { ResetZarerodisState(); }
} initialState;
}  // namespace
