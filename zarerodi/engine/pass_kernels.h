// The hot loops over sparks and pixels, in a plain reference form and in SIMD forms that
// give the same bits. The animation uses the fastest form the processor runs.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "zarerodi/engine/zarerodis_state.h"

// A frame the steps have drawn, to be lit and smoked in one sweep. drawn must be readable one
// row before and after the frame. smoked receives the smoke of drawn (the next frame's ground);
// the light goes into drawn itself: onto the drawn pixels, or in the far view onto the smoke.
struct LightAndSmokeFrame {
  uint8_t* drawn;
  uint8_t* smoked;
  int32_t width;
  int32_t height;
  int32_t lightX;
  int32_t lightY;
  int32_t intensity;
  int32_t fade;
  bool lightOnSmoke;
  bool streamSmoke;  // the smoke goes past the caches: a frame larger than they are
};

// Frames within the area bound (64 M pixels and the hidden columns) keep every byte offset
// below 2^31, so this one is never a pixel's.
constexpr uint32_t kHiddenPixel = 0xFFFFFFFFu;

struct PassKernels {
  const char* name;
  bool (*available)();
  void (*moveSparks)(Spark* sparks, int32_t count);
  void (*moveSparksInAir)(Spark* sparks, int32_t count, float drag, float gravity);
  // Writes the colour's blue, green, red bytes at every spark faster than minSpeed sideways
  // whose rounded column falls inside the frame's width and row inside [firstRow, endRow).
  void (*plotSparks)(const Spark* sparks, int32_t count, uint32_t color, float minSpeed,
                     uint8_t* frame, int32_t width, int32_t firstRow, int32_t endRow);
  // The same in two halves, for plotting shared among row bands: pixelOffsets writes the
  // byte offset of each spark's pixel in a frame of width x height, or kHiddenPixel where
  // plotSparks over the whole frame writes nothing; plotOffsets writes the colour at every
  // offset in [firstByte, endByte).
  void (*pixelOffsets)(const Spark* sparks, int32_t count, float minSpeed, int32_t width,
                       int32_t height, uint32_t* offsets);
  void (*plotOffsets)(const uint32_t* offsets, int32_t count, uint32_t color, uint8_t* frame,
                      uint32_t firstByte, uint32_t endByte);
  // Smokes rows [smokeFirst, smokeEnd) and lights rows [lightFirst, lightEnd), lighting a row
  // only once no smoke of this call reads it any more; the same bits as SmokeFilterReference
  // and then AddLightReference over those rows. scratch: LightScratchBytes(width) bytes,
  // contents need not be kept between calls.
  void (*lightAndSmoke)(const LightAndSmokeFrame& frame, int32_t smokeFirst, int32_t smokeEnd,
                        int32_t lightFirst, int32_t lightEnd, uint8_t* scratch);
};

size_t LightScratchBytes(int32_t width);

// The two passes the sweep does at once, one after the other as the rules read: the oracle
// of every form's sweep.
// dest[b] = max(0, (src[b-3] + src[b+3] + src[b-rowBytes] + src[b+rowBytes]) / 4 - fade)
// for b in [0, bytes); src must be readable rowBytes before and after.
void SmokeFilterReference(uint8_t* dest, const uint8_t* src, size_t bytes, size_t rowBytes,
                          int32_t fade);
// target = source + white light around (x, y), saturated, over the whole frame.
void AddLightReference(int32_t x, int32_t y, int32_t intensity, const uint8_t* source,
                       uint8_t* target, int32_t width, int32_t height);

extern const PassKernels kReferenceKernels;
extern const PassKernels kSse2Kernels;  // only where the compiler targets x86
extern const PassKernels kAvx2Kernels;

// Every form built into this program, reference first; null-terminated.
const PassKernels* const* AllKernels();
// The kernels the frame loop uses (chosen once, on first use).
const PassKernels& ActiveKernels();
// Tests and benchmarks pick a form; null restores the automatic choice.
void UseKernels(const PassKernels* kernels);

// Float to integer, round to nearest, ties to even; out of range and NaN give INT32_MIN.
// Inline: the spark loops call it twice a spark.
inline int32_t RoundToInt(float value) {
#if defined(__SSE2__)
  // cvtss2si rounds by the current mode (to nearest, ties to even) and gives
  // 0x80000000 for NaN and out-of-range values.
  return _mm_cvtss_si32(_mm_set_ss(value));
#else
  if (!(value >= -2147483648.0f && value < 2147483648.0f)) return INT32_MIN;
  return static_cast<int32_t>(std::nearbyint(value));
#endif
}
