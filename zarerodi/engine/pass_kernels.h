// The hot loops over sparks and pixels, in a plain reference form and in SIMD forms that
// give the same bits. The animation uses the fastest form the processor runs.
#pragma once

#include <cstddef>
#include <cstdint>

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

struct PassKernels {
  const char* name;
  bool (*available)();
  void (*moveSparks)(Spark* sparks, int32_t count);
  void (*moveSparksInAir)(Spark* sparks, int32_t count, float drag, float gravity);
  // Writes the colour's blue, green, red bytes at every spark faster than minSpeed sideways
  // whose rounded column falls inside the frame's width and row inside [firstRow, endRow).
  void (*plotSparks)(const Spark* sparks, int32_t count, uint32_t color, float minSpeed,
                     uint8_t* frame, int32_t width, int32_t firstRow, int32_t endRow);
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
int32_t RoundToInt(float value);
