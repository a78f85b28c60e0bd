#include "zarerodi/engine/animation.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "zarerodi/engine/band_plot.h"
#include "zarerodi/engine/cache_lines.h"
#include "zarerodi/engine/frame_bands.h"
#include "zarerodi/engine/frame_blocks.h"
#include "zarerodi/engine/shared_steps.h"
#include "zarerodi/engine/shell_physics.h"

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

// A frame larger than this does not stay in the caches until the next frame reads it: its
// smoke is streamed past them. Not in the far view, whose light reads the smoke at once.
constexpr size_t kCachedFrameBytes = size_t{12} << 20;

int32_t Clamp(uint32_t value, uint32_t low, uint32_t high) {
  return static_cast<int32_t>(value < low ? low : (value > high ? high : value));
}

int32_t ClampSigned(int32_t value, int32_t low, int32_t high) {
  return value < low ? low : (value > high ? high : value);
}

struct FrameSize {
  int32_t width;
  int32_t height;
};

// The size this frame is computed at: the latest ResizeFrame, with the blocks grown for it
// here on the animation thread, or cut to the blocks when they cannot grow.
FrameSize TakeFrameSize() {
  const ZarerodisState& s = zarerodisState;
  FrameSize size{ClampSigned(s.frameWidth.load(kRelaxed), 1, kMaxClientWidth + kHiddenColumns),
                 ClampSigned(s.frameHeight.load(kRelaxed), 0, kMaxClientHeight)};
  if (!GrowFrameBlocks(size.width * 3, size.height)) {
    const int32_t widest = s.blocks.rowBytesCapacity / 3;
    if (size.width > widest) size.width = widest;
    if (size.height > s.blocks.rowsCapacity) size.height = s.blocks.rowsCapacity;
  }
  return size;
}

// Whether a click launched a shell.
bool LaunchPendingClicks() {
  PendingClicks& c = zarerodisState.clicks;
  const uint32_t first = c.taken.load(kRelaxed);
  const uint32_t written = c.written.load(std::memory_order_acquire);
  uint32_t taken = first;
  while (taken != written) {
    const uint32_t slot = taken % kPendingClickSlots;
    const int32_t x = c.x[slot].load(kRelaxed);
    const int32_t y = c.y[slot].load(kRelaxed);
    c.taken.store(++taken, std::memory_order_release);
    LaunchAtPoint(x, y);
  }
  return taken != first;
}

void Show(const FrameHooks& hooks, const uint8_t* pixels, const FrameSize& size) {
  FrameView view{};
  view.pixels = pixels;
  view.width = size.width;
  view.height = size.height;
  view.stride = size.width * 3;
  // The header describes the bytes computed, never a larger size that arrived meanwhile.
  const bool sized = zarerodisState.frameHeaderWidth.load(kRelaxed) != 0;
  view.header = FrameHeader{40, sized ? size.width : 0, sized ? -size.height : 0, 1, 24, 0, 0, 0, 0, 0, 0};
  if (hooks.show) hooks.show(view, hooks.context);
}

bool StopSeen() { return zarerodisState.stopRequested.load(kRelaxed) != 0; }

void* StandardAllocate(size_t bytes, void*) { return std::calloc(1, bytes); }
void StandardRelease(void* block, void*) { std::free(block); }

}  // namespace

bool SettingTurnsOn(const EngineSettings& settings, Effect effect) {
  switch (effect) {
    case Effect::Air: return settings.air != 0;
    case Effect::Blur: return settings.blur != 0;
    case Effect::Far: return settings.farView == 1;
  }
  return false;
}

void ApplySettings(const EngineSettings& settings) {
  ZarerodisState& s = zarerodisState;
  s.shellCount.store(Clamp(settings.shells, kMinShells, kMaxShells), kRelaxed);
  s.sparksPerShell.store(Clamp(settings.sparks, kMinSparks, kMaxSparks), kRelaxed);
  s.maxPower.store(Clamp(settings.power, kMinPower, kMaxPower), kRelaxed);
  SetMaxLife(settings.life);
  const bool blur = SettingTurnsOn(settings, Effect::Blur);
  s.blurOn.store(blur ? 1 : 0, kRelaxed);
  if (!blur) s.lightIntensity.store(0, kRelaxed);
  s.airOn.store(SettingTurnsOn(settings, Effect::Air) ? 1 : 0, kRelaxed);
  const int32_t far = SettingTurnsOn(settings, Effect::Far) ? 1 : 0;
  s.farOn.store(far, kRelaxed);
  s.stepsPerFrame.store(16 >> far, kRelaxed);
}

void SetMaxLife(uint32_t life) {
  zarerodisState.maxLife.store(Clamp(life, kMinLife, kMaxLife), kRelaxed);
}

bool StartAnimation(const BlockAllocator& allocator) {
  ZarerodisState& s = zarerodisState;
  s.allocator = allocator;
  const int32_t shells = ClampSigned(s.shellCount.load(kRelaxed), kMinShells, kMaxShells);
  const int32_t sparks = ClampSigned(s.sparksPerShell.load(kRelaxed), kMinSparks, kMaxSparks);
  const size_t recordBytes = WholeCacheLines(static_cast<size_t>(shells) * ShellRecordBytes(sparks));
  // Two sets of pixels: a shared step finds the next step's while it plots its own.
  const size_t blockBytes = recordBytes + kCacheLine + 2 * FoundPixelBytes(shells, sparks);
  s.shells = static_cast<Shell*>(allocator.allocate(blockBytes, allocator.context));
  if (s.shells == nullptr) return false;
  // The pixels on cache lines of their own, whatever the allocator's alignment.
  s.foundPixels = OnACacheLine<uint32_t>(reinterpret_cast<uint8_t*>(s.shells) + recordBytes);
  s.shellsAllocated = shells;
  s.sparksAllocated = sparks;
  const FrameSize size{ClampSigned(s.frameWidth.load(kRelaxed), 1, kMaxClientWidth + kHiddenColumns),
                       ClampSigned(s.frameHeight.load(kRelaxed), 0, kMaxClientHeight)};
  if (!GrowFrameBlocks(size.width * 3, size.height)) {
    FinishAnimation();
    return false;
  }
#if defined(__SSE__)
  // Round to nearest, every exception masked, denormals kept: the same bits everywhere.
  _mm_setcsr(0x1F80);
#endif
  return true;
}

bool RunFrame(const FrameHooks& hooks) {
  ZarerodisState& s = zarerodisState;
  if (s.shells == nullptr) return true;
  const FrameSize size = TakeFrameSize();
  const FrameBuffer frame{size.width, size.height, size.width * 3, s.drawBuffer};
  const int32_t shells = s.shellsAllocated;
  const int32_t sparks = s.sparksAllocated;

  const int32_t threads = hooks.workers ? hooks.workers->threads : 1;
  const int32_t bands = FrameBandCount(size.width, size.height, threads);
  const bool shareSteps = StepsShared(bands, shells, sparks);
  const int32_t steps = s.stepsPerFrame.load(kRelaxed);
  StepPixels pixels{s.foundPixels, s.foundPixels + static_cast<size_t>(shells) * sparks, false};
  for (int32_t step = 0; step < steps; ++step) {
    // A launch moves sparks after their pixels were found.
    if (LaunchPendingClicks()) pixels.found = false;
    // The far view takes its colours from the first shell's sparks as they move: one thread.
    if (shareSteps && s.farOn.load(kRelaxed) == 0) {
      SharedStep(frame, bands, hooks.workers, &pixels, step + 1 < steps);
      continue;
    }
    pixels.found = false;
    for (int32_t i = 0; i < shells; ++i) {
      Shell* shell = ShellAt(i);
      DrawShell(shell, sparks, shells - i, frame);
      const int32_t life = s.airOn.load(kRelaxed) == 1 ? MoveSparksInAir(shell, sparks)
                                                        : MoveSparks(shell, sparks);
      if (life < 0) RelaunchShell(shell, size.width, size.height);
    }
  }

  const size_t frameBytes = static_cast<size_t>(frame.stride) * static_cast<size_t>(size.height);
  if (s.blurOn.load(kRelaxed) == 1) {
    const bool far = s.farOn.load(kRelaxed) == 1;
    if (StopSeen()) return true;
    // Light and smoke in one sweep: the drawn block becomes the picture shown (drawn plus light,
    // or in the far view smoke plus light) and the other one the smoke the next frame draws on.
    const LightAndSmokeFrame finish{s.drawBuffer, s.showBuffer, size.width, size.height,
                                    s.lightX.load(kRelaxed), s.lightY.load(kRelaxed),
                                    s.lightIntensity.load(kRelaxed), s.smokeFade, far,
                                    !far && frameBytes > kCachedFrameBytes};
    LightAndSmokeInBands(finish, bands, hooks.workers,
                         s.blocks.scratchBlock, BandScratchBytes(s.blocks.rowBytesCapacity));
    Show(hooks, s.drawBuffer, size);
    std::swap(s.drawBuffer, s.showBuffer);
  } else {
    if (StopSeen()) return true;
    Show(hooks, s.drawBuffer, size);
    std::memset(s.drawBuffer, 0, frameBytes);
  }
  s.frameCount.store(s.frameCount.load(kRelaxed) + 1, kRelaxed);
  DecayLight();
  if (hooks.pause) hooks.pause(hooks.context);
  return StopSeen();
}

void FinishAnimation() {
  ZarerodisState& s = zarerodisState;
  ReleaseFrameBlocks();
  if (s.shells) s.allocator.release(s.shells, s.allocator.context);
  s.shells = nullptr;
  s.foundPixels = nullptr;
  s.shellsAllocated = 0;
  s.sparksAllocated = 0;
}

void RequestStop() { zarerodisState.stopRequested.store(1, kRelaxed); }

void ClearStopRequest() { zarerodisState.stopRequested.store(0, kRelaxed); }

bool StopRequested() { return StopSeen(); }

uint32_t TakeFrameCount() {
  // Taking the count and clearing it in one step loses no frame finished in between.
  return zarerodisState.frameCount.exchange(0, kRelaxed);
}

bool ToggleEffect(Effect effect) {
  const ZarerodisState& s = zarerodisState;
  switch (effect) {
    case Effect::Air: ToggleAir(); return s.airOn.load(kRelaxed) == 1;
    case Effect::Blur: ToggleBlur(); return s.blurOn.load(kRelaxed) == 1;
    case Effect::Far: ToggleFar(); return s.farOn.load(kRelaxed) == 1;
  }
  return false;
}

void RequestLaunchAtPoint(int32_t x, int32_t y) {
  PendingClicks& c = zarerodisState.clicks;
  const uint32_t written = c.written.load(kRelaxed);
  // A full queue means the animation thread is not taking clicks: drop this one.
  if (written - c.taken.load(std::memory_order_acquire) >= kPendingClickSlots) return;
  const uint32_t slot = written % kPendingClickSlots;
  c.x[slot].store(x, kRelaxed);
  c.y[slot].store(y, kRelaxed);
  c.written.store(written + 1, std::memory_order_release);
}

void ResetShow() {
  ZarerodisState& s = zarerodisState;
  const int32_t width = s.frameWidth.load(kRelaxed);
  const int32_t height = s.frameHeight.load(kRelaxed);
  if (s.drawBuffer && s.showBuffer) {
    // The blocks grow only on the animation thread: clear what they hold of the frame.
    const int32_t rowBytes = ClampSigned(width * 3, 0, s.blocks.rowBytesCapacity);
    const int32_t rows = ClampSigned(height, 0, s.blocks.rowsCapacity);
    const size_t bytes = static_cast<size_t>(rowBytes) * static_cast<size_t>(rows);
    std::memset(s.drawBuffer, 0, bytes);
    std::memset(s.showBuffer, 0, bytes);
  }
  const int32_t shells = s.shellsAllocated;
  for (int32_t i = 0; i < shells; ++i) {
    LaunchShell(ShellAt(i), (width >> 2) * (shells - 1 - i), height >> 1);
  }
}

BlockAllocator StandardAllocator() { return BlockAllocator{StandardAllocate, StandardRelease, nullptr}; }
