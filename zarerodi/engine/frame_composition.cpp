#include "zarerodi/engine/frame_composition.h"

#include <cstring>

#include "zarerodi/engine/pass_kernels.h"

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

// Shells 6 to 10 in the near view: five further colours, none close to the first five.
constexpr uint32_t ExtraShellColors[] = {
    0x00FF3030, 0x0030C0FF, 0x00FFFF50, 0x0060FF60, 0x00FFFFFF,
};

uint32_t NearColor(int32_t shellNumber) {
  const int32_t index = (shellNumber - 1) % 10;
  if (index < kShellColorCount) return zarerodisState.colors[index];
  return ExtraShellColors[index - kShellColorCount];
}

}  // namespace

uint32_t ShellColor(int32_t shellNumber) {
  const ZarerodisState& s = zarerodisState;
  if (shellNumber < 1) shellNumber = 1;
  if (s.farOn.load(kRelaxed) == 0 || s.shells == nullptr) return NearColor(shellNumber);
  // The far view reads the first shell's spark fields from spark 1 on as 32-bit words.
  const uint32_t word = static_cast<uint32_t>(shellNumber - 1);
  const uint32_t spark = 1 + word / 4;
  // A word past the last spark has no pattern to shimmer with: keep the near colour.
  if (spark >= static_cast<uint32_t>(s.sparksAllocated)) return NearColor(shellNumber);
  const float* fields = &ShellSparks(s.shells)[spark].x;
  uint32_t bits;
  std::memcpy(&bits, fields + word % 4, sizeof bits);
  return bits;
}

void DrawShell(const Shell* shell, int32_t sparkCount, int32_t shellNumber,
               const FrameBuffer& frame) {
  // All sparks of a shell share one colour, so the order they are plotted in is free.
  ActiveKernels().plotSparks(ShellSparks(shell), sparkCount, ShellColor(shellNumber),
                             zarerodisState.minVisibleSpeed, frame.bytes, frame.width, 0, frame.height);
}

void ResizeFrame(uint16_t clientWidth, uint16_t clientHeight) {
  ZarerodisState& s = zarerodisState;
  const int32_t w = clientWidth < kMaxClientWidth ? clientWidth : kMaxClientWidth;
  int32_t h = clientHeight < kMaxClientHeight ? clientHeight : kMaxClientHeight;
  // Past the area bound the frame keeps the whole width and as many rows as the bound allows;
  // the window side paints the rows below it black.
  if (int64_t{w} * h > kMaxClientPixels) h = static_cast<int32_t>(kMaxClientPixels / w);
  const int32_t width = (w & 0xFFFC) + kHiddenColumns;
  s.frameWidth.store(width, kRelaxed);
  s.frameHeight.store(h, kRelaxed);
  s.frameHeaderWidth.store(width, kRelaxed);
  s.frameHeaderHeight.store(-h, kRelaxed);
}

void ToggleBlur() {
  ZarerodisState& s = zarerodisState;
  s.blurOn.store(s.blurOn.load(kRelaxed) == 0 ? 1 : 0, kRelaxed);
  s.lightIntensity.store(0, kRelaxed);
}

void ToggleFar() {
  ZarerodisState& s = zarerodisState;
  const int32_t far = s.farOn.load(kRelaxed) == 0 ? 1 : 0;
  s.farOn.store(far, kRelaxed);
  s.stepsPerFrame.store(16 >> far, kRelaxed);
}

void SetLightPoint(int32_t x, int32_t y) {
  ZarerodisState& s = zarerodisState;
  s.lightIntensity.store(2400, kRelaxed);
  s.lightX.store(x, kRelaxed);
  s.lightY.store(y, kRelaxed);
}

void DecayLight() {
  ZarerodisState& s = zarerodisState;
  const float decayed = static_cast<float>(s.lightIntensity.load(kRelaxed)) * s.lightDecay;
  s.lightIntensity.store(RoundToInt(decayed), kRelaxed);
}
