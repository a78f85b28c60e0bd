// SSE2 forms: four sparks, four light blocks or sixteen bytes at a time.
#include <emmintrin.h>

#include "zarerodi/engine/light_and_smoke_rows.h"
#include "zarerodi/engine/light_scratch.h"
#include "zarerodi/engine/packed_pixels.h"
#include "zarerodi/engine/pass_kernels.h"
#include "zarerodi/engine/spark_moves.h"

namespace {

bool HasSse2() { return __builtin_cpu_supports("sse2"); }

// One spark per register.
struct Sse2Sparks {
  using F = __m128;
  static constexpr int32_t kSparks = 1;
  static F Load(const float* p) { return _mm_loadu_ps(p); }
  static void Store(float* p, F v) { _mm_storeu_ps(p, v); }
  static F Add(F a, F b) { return _mm_add_ps(a, b); }
  static F Multiply(F a, F b) { return _mm_mul_ps(a, b); }
  static F And(F a, F b) { return _mm_and_ps(a, b); }
  static F Or(F a, F b) { return _mm_or_ps(a, b); }
  static F SparkLanes(float x, float vx, float y, float vy) { return _mm_setr_ps(x, vx, y, vy); }
  static F SparkBits(uint32_t x, uint32_t vx, uint32_t y, uint32_t vy) {
    return _mm_castsi128_ps(_mm_setr_epi32(static_cast<int32_t>(x), static_cast<int32_t>(vx),
                                           static_cast<int32_t>(y), static_cast<int32_t>(vy)));
  }
  static F SpeedsOver(F v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 1, 1)); }
};

// The low 32 bits of each lane's product: SSE2 multiplies only the even lanes at once.
__m128i MultiplyLanes(__m128i a, __m128i b) {
  const __m128i even = _mm_mul_epu32(a, b);
  const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
  return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                            _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// The byte offsets of four sparks' pixels in a frame `width` wide, and in *shown the lanes
// faster than minSpeed sideways whose column is inside the width and whose row, less first, is
// below rows (unsigned, so rows above first, negative and unconvertible values fail).
struct FourPixels {
  __m128i offsets;
  int shown;
};
FourPixels FindFourPixels(const float* p, __m128 slowest, __m128i columns, __m128i first,
                          __m128i rows, __m128i width) {
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  const __m128i flip = _mm_set1_epi32(INT32_MIN);
  __m128 x = _mm_loadu_ps(p), vx = _mm_loadu_ps(p + 4);
  __m128 y = _mm_loadu_ps(p + 8), vy = _mm_loadu_ps(p + 12);
  _MM_TRANSPOSE4_PS(x, vx, y, vy);
  const __m128i c = _mm_cvtps_epi32(x);
  const __m128i r = _mm_cvtps_epi32(y);
  const __m128i inside = _mm_and_si128(_mm_cmplt_epi32(_mm_xor_si128(c, flip), columns),
                                       _mm_cmplt_epi32(_mm_xor_si128(_mm_sub_epi32(r, first), flip), rows));
  const __m128 fast = _mm_cmpgt_ps(_mm_and_ps(vx, magnitude), slowest);
  // Frames within the area bound keep every shown pixel's byte offset below 2^31.
  const __m128i pixel = _mm_add_epi32(MultiplyLanes(r, width), c);
  return FourPixels{_mm_add_epi32(pixel, _mm_add_epi32(pixel, pixel)),
                    _mm_movemask_ps(_mm_and_ps(fast, _mm_castsi128_ps(inside)))};
}

// Four sparks at a time: visibility, rounding, the bounds test and the offset in lanes; the
// offsets of the pixels hit are packed, then written.
void PlotSparksSse2(const Spark* sparks, int32_t count, uint32_t color, float minSpeed,
                    uint8_t* frame, int32_t width, int32_t firstRow, int32_t endRow) {
  const __m128i flip = _mm_set1_epi32(INT32_MIN);
  const __m128 slowest = _mm_set1_ps(minSpeed);
  const __m128i columns = _mm_xor_si128(_mm_set1_epi32(width), flip);
  const __m128i rows = _mm_xor_si128(_mm_set1_epi32(endRow - firstRow), flip);
  const __m128i first = _mm_set1_epi32(firstRow);
  const __m128i stride = _mm_set1_epi32(width);
  alignas(16) uint32_t lanes[4];
  alignas(16) uint32_t packed[kPackedPixels + 4];
  int32_t n = 0;
  const float* p = &sparks[0].x;
  int32_t i = 0;
  for (; i + 4 <= count; i += 4, p += 16) {
    const FourPixels four = FindFourPixels(p, slowest, columns, first, rows, stride);
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), four.offsets);
    n = PackChosenWords(lanes, 4, static_cast<uint32_t>(four.shown), packed, n);
    n = PutPackedPixelsWhenFull(frame, packed, n, color);
  }
  PutPackedPixels(frame, packed, n, color);
  kReferenceKernels.plotSparks(sparks + i, count - i, color, minSpeed, frame, width, firstRow, endRow);
}

// Four sparks at a time, as PlotSparksSse2 over the whole frame, the hidden ones all ones.
void PixelOffsetsSse2(const Spark* sparks, int32_t count, float minSpeed, int32_t width,
                      int32_t height, uint32_t* offsets) {
  const __m128i flip = _mm_set1_epi32(INT32_MIN);
  const __m128 slowest = _mm_set1_ps(minSpeed);
  const __m128i columns = _mm_xor_si128(_mm_set1_epi32(width), flip);
  const __m128i rows = _mm_xor_si128(_mm_set1_epi32(height), flip);
  const __m128i first = _mm_setzero_si128();
  const __m128i stride = _mm_set1_epi32(width);
  // For each mask of shown lanes, all ones in the hidden ones.
  const __m128i lane = _mm_setr_epi32(1, 2, 4, 8);
  const float* p = &sparks[0].x;
  int32_t i = 0;
  for (; i + 4 <= count; i += 4, p += 16) {
    const FourPixels four = FindFourPixels(p, slowest, columns, first, rows, stride);
    const __m128i hidden = _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(four.shown), lane), first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(offsets + i), _mm_or_si128(four.offsets, hidden));
  }
  kReferenceKernels.pixelOffsets(sparks + i, count - i, minSpeed, width, height, offsets + i);
}

// Four offsets at a time, those in the range packed, then written; unsigned comparisons, so
// kHiddenPixel and offsets below the range fail.
void PlotOffsetsSse2(const uint32_t* offsets, int32_t count, uint32_t color, uint8_t* frame,
                     uint32_t firstByte, uint32_t endByte) {
  const __m128i flip = _mm_set1_epi32(INT32_MIN);
  const __m128i first = _mm_set1_epi32(static_cast<int32_t>(firstByte));
  const __m128i span = _mm_xor_si128(_mm_set1_epi32(static_cast<int32_t>(endByte - firstByte)), flip);
  alignas(16) uint32_t packed[kPackedPixels + 4];
  int32_t n = 0;
  int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(offsets + i));
    const __m128i inside = _mm_cmplt_epi32(_mm_xor_si128(_mm_sub_epi32(v, first), flip), span);
    n = PackChosenWords(offsets + i, 4, static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(inside))),
                        packed, n);
    n = PutPackedPixelsWhenFull(frame, packed, n, color);
  }
  PutPackedPixels(frame, packed, n, color);
  kReferenceKernels.plotOffsets(offsets + i, count - i, color, frame, firstByte, endByte);
}

// Exact conversion of unsigned words: both halves convert exactly, the sum rounds once.
__m128 UnsignedToFloat(__m128i v) {
  // The SSE2 conversion reads words as signed, so a value from 0x80000000 up would turn negative;
  // each 16-bit half stays positive.
  const __m128 high = _mm_cvtepi32_ps(_mm_srli_epi32(v, 16));
  const __m128 low = _mm_cvtepi32_ps(_mm_and_si128(v, _mm_set1_epi32(0xFFFF)));
  return _mm_add_ps(_mm_mul_ps(high, _mm_set1_ps(65536.0f)), low);
}

// Fills blocks [first, last) of the light row for a squared row distance, four blocks at a time.
struct RowLightSse2 {
  RowLightSse2() = default;
  RowLightSse2(int32_t, uint32_t radius, const LightScratch& parts)
      : parts(parts), limit(_mm_set1_epi32(static_cast<int32_t>(radius * radius ^ 0x80000000u))),
        r(_mm_set1_ps(static_cast<float>(radius))) {}
  void operator()(uint32_t dySquared, int32_t first, int32_t last, uint8_t* rowLight) const {
    const __m128i flip = _mm_set1_epi32(static_cast<int32_t>(0x80000000u));
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 full = _mm_set1_ps(255.0f);
    alignas(16) int32_t levels[4];
    const __m128i dy2 = _mm_set1_epi32(static_cast<int32_t>(dySquared));
    for (int32_t k = first; k < last; k += 4) {
      const __m128i d2 = _mm_add_epi32(
          dy2, _mm_loadu_si128(reinterpret_cast<const __m128i*>(parts.columnDistances + k)));
      const __m128i outside = _mm_cmpgt_epi32(_mm_xor_si128(d2, flip), limit);
      const __m128 u = _mm_sub_ps(one, _mm_div_ps(_mm_sqrt_ps(UnsignedToFloat(d2)), r));
      const __m128 u2 = _mm_mul_ps(u, u);
      const __m128i level = _mm_cvtps_epi32(_mm_mul_ps(_mm_mul_ps(u2, u2), full));
      _mm_store_si128(reinterpret_cast<__m128i*>(levels), _mm_andnot_si128(outside, level));
      const int32_t end = k + 4 < last ? k + 4 : last;
      for (int32_t c = k; c < end; ++c) {
        PutBlockLight(rowLight, c, static_cast<uint32_t>(levels[c - k]));
      }
    }
  }
  LightScratch parts{};
  __m128i limit{};
  __m128 r{};
};

struct Sse2Vectors {
  using V = __m128i;
  static constexpr size_t kBytes = 16;
  using RowLight = RowLightSse2;
  static V Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
  static void Store(uint8_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
  static void Stream(uint8_t* p, V v) { _mm_stream_si128(reinterpret_cast<V*>(p), v); }
  static V Set1(uint8_t b) { return _mm_set1_epi8(static_cast<char>(b)); }
  static V Average(V a, V b) { return _mm_avg_epu8(a, b); }
  static V Xor(V a, V b) { return _mm_xor_si128(a, b); }
  static V Or(V a, V b) { return _mm_or_si128(a, b); }
  static V And(V a, V b) { return _mm_and_si128(a, b); }
  static V Subtract(V a, V b) { return _mm_sub_epi8(a, b); }
  static V SubtractSaturated(V a, V b) { return _mm_subs_epu8(a, b); }
  static V AddSaturated(V a, V b) { return _mm_adds_epu8(a, b); }
  static V Select(V mask, V a, V b) { return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b)); }
  static void Fence() { _mm_sfence(); }
  static void Prefetch(uintptr_t address) { _mm_prefetch(reinterpret_cast<const char*>(address), _MM_HINT_T0); }
};

}  // namespace

const PassKernels kSse2Kernels = {
    "sse2",         HasSse2, MoveSparksWith<Sse2Sparks>, MoveSparksInAirWith<Sse2Sparks>,
    PlotSparksSse2, PixelOffsetsSse2, PlotOffsetsSse2, LightAndSmokeRows<Sse2Vectors>,
};
