// SSE2 forms: four sparks, four light blocks or sixteen bytes at a time.
#include <emmintrin.h>

#include <cstring>

#include "zarerodi/engine/light_scratch.h"
#include "zarerodi/engine/pass_kernels.h"

namespace {

bool HasSse2() { return __builtin_cpu_supports("sse2"); }

void MoveSparksSse2(Spark* sparks, int32_t count) {
  float* p = &sparks[0].x;
  int32_t i = 0;
  for (; i + 4 <= count; i += 4, p += 16) {
    __m128 x = _mm_loadu_ps(p), vx = _mm_loadu_ps(p + 4);
    __m128 y = _mm_loadu_ps(p + 8), vy = _mm_loadu_ps(p + 12);
    _MM_TRANSPOSE4_PS(x, vx, y, vy);
    x = _mm_add_ps(x, vx);
    y = _mm_add_ps(y, vy);
    _MM_TRANSPOSE4_PS(x, vx, y, vy);
    _mm_storeu_ps(p, x);
    _mm_storeu_ps(p + 4, vx);
    _mm_storeu_ps(p + 8, y);
    _mm_storeu_ps(p + 12, vy);
  }
  kReferenceKernels.moveSparks(sparks + i, count - i);
}

void MoveSparksInAirSse2(Spark* sparks, int32_t count, float drag, float gravity) {
  const __m128 d = _mm_set1_ps(drag);
  const __m128 g = _mm_set1_ps(gravity);
  float* p = &sparks[0].x;
  int32_t i = 0;
  for (; i + 4 <= count; i += 4, p += 16) {
    __m128 x = _mm_loadu_ps(p), vx = _mm_loadu_ps(p + 4);
    __m128 y = _mm_loadu_ps(p + 8), vy = _mm_loadu_ps(p + 12);
    _MM_TRANSPOSE4_PS(x, vx, y, vy);
    vx = _mm_mul_ps(vx, d);
    x = _mm_add_ps(x, vx);
    vy = _mm_add_ps(_mm_mul_ps(vy, d), g);
    y = _mm_add_ps(y, vy);
    _MM_TRANSPOSE4_PS(x, vx, y, vy);
    _mm_storeu_ps(p, x);
    _mm_storeu_ps(p + 4, vx);
    _mm_storeu_ps(p + 8, y);
    _mm_storeu_ps(p + 12, vy);
  }
  kReferenceKernels.moveSparksInAir(sparks + i, count - i, drag, gravity);
}

// Exact conversion of unsigned words: both halves convert exactly, the sum rounds once.
__m128 UnsignedToFloat(__m128i v) {
  const __m128 high = _mm_cvtepi32_ps(_mm_srli_epi32(v, 16));
  const __m128 low = _mm_cvtepi32_ps(_mm_and_si128(v, _mm_set1_epi32(0xFFFF)));
  return _mm_add_ps(_mm_mul_ps(high, _mm_set1_ps(65536.0f)), low);
}

void AddRowLight(uint8_t* target, const uint8_t* source, const uint8_t* light, size_t bytes) {
  size_t b = 0;
  for (; b + 16 <= bytes; b += 16) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + b));
    const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(light + b));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + b), _mm_adds_epu8(s, l));
  }
  for (; b < bytes; ++b) {
    const uint32_t sum = uint32_t{source[b]} + light[b];
    target[b] = static_cast<uint8_t>(sum > 255 ? 255 : sum);
  }
}

void AddLightSse2(int32_t x, int32_t y, int32_t intensity, const uint8_t* source,
                  uint8_t* target, int32_t width, int32_t height, uint8_t* scratch) {
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  const uint32_t radius = static_cast<uint32_t>(intensity) >> 1;
  if (radius == 0 || width <= 0 || height <= 0) {
    if (width > 0 && height > 0) std::memcpy(target, source, rowBytes * height);
    return;
  }
  const LightScratch parts = CarveLightScratch(scratch, width);
  const LightExtent extent = FindLightExtent(x, y, radius, width, height);
  FillColumnDistances(parts.columnDistances, x, width);
  std::memset(parts.rowLight, 0, rowBytes + 16);

  const __m128i flip = _mm_set1_epi32(static_cast<int32_t>(0x80000000u));
  const __m128i limit = _mm_xor_si128(_mm_set1_epi32(static_cast<int32_t>(radius * radius)), flip);
  const __m128 r = _mm_set1_ps(static_cast<float>(radius));
  const __m128 one = _mm_set1_ps(1.0f);
  const __m128 full = _mm_set1_ps(255.0f);
  alignas(16) int32_t levels[4];
  for (int32_t i = 0; i < height; i += 2) {
    const size_t at = static_cast<size_t>(i) * rowBytes;
    const size_t bytes = (i + 1 < height ? 2 : 1) * rowBytes;
    if (RowIsDark(extent, i, y, radius)) {
      std::memcpy(target + at, source + at, bytes);
      continue;
    }
    const uint32_t dy = static_cast<uint32_t>(i) - static_cast<uint32_t>(y);
    const __m128i dySquared = _mm_set1_epi32(static_cast<int32_t>(dy * dy));
    for (int32_t k = extent.firstColumn; k < extent.lastColumn; k += 4) {
      const __m128i d2 = _mm_add_epi32(
          dySquared,
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(parts.columnDistances + k)));
      const __m128i outside = _mm_cmpgt_epi32(_mm_xor_si128(d2, flip), limit);
      const __m128 u = _mm_sub_ps(one, _mm_div_ps(_mm_sqrt_ps(UnsignedToFloat(d2)), r));
      const __m128 u2 = _mm_mul_ps(u, u);
      const __m128i level = _mm_cvtps_epi32(_mm_mul_ps(_mm_mul_ps(u2, u2), full));
      _mm_store_si128(reinterpret_cast<__m128i*>(levels), _mm_andnot_si128(outside, level));
      const int32_t end = k + 4 < extent.lastColumn ? k + 4 : extent.lastColumn;
      for (int32_t c = k; c < end; ++c) PutBlockLight(parts.rowLight, c, static_cast<uint32_t>(levels[c - k]));
    }
    AddRowLight(target + at, source + at, parts.rowLight, rowBytes);
    if (i + 1 < height) AddRowLight(target + at + rowBytes, source + at + rowBytes, parts.rowLight, rowBytes);
  }
}

void SmokeFilterSse2(uint8_t* dest, const uint8_t* src, size_t bytes, size_t rowBytes,
                     int32_t fade) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i fadeBytes = _mm_set1_epi8(static_cast<char>(fade));
  size_t b = 0;
  for (; b + 16 <= bytes; b += 16) {
    const uint8_t* s = src + b;
    const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s - 3));
    const __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3));
    const __m128i up = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s - rowBytes));
    const __m128i down = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + rowBytes));
    __m128i low = _mm_add_epi16(_mm_unpacklo_epi8(left, zero), _mm_unpacklo_epi8(right, zero));
    low = _mm_add_epi16(low, _mm_add_epi16(_mm_unpacklo_epi8(up, zero), _mm_unpacklo_epi8(down, zero)));
    __m128i high = _mm_add_epi16(_mm_unpackhi_epi8(left, zero), _mm_unpackhi_epi8(right, zero));
    high = _mm_add_epi16(high, _mm_add_epi16(_mm_unpackhi_epi8(up, zero), _mm_unpackhi_epi8(down, zero)));
    const __m128i mean = _mm_packus_epi16(_mm_srli_epi16(low, 2), _mm_srli_epi16(high, 2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + b), _mm_subs_epu8(mean, fadeBytes));
  }
  kReferenceKernels.smokeFilter(dest + b, src + b, bytes - b, rowBytes, fade);
}

}  // namespace

const PassKernels kSse2Kernels = {
    "sse2", HasSse2, MoveSparksSse2, MoveSparksInAirSse2, AddLightSse2, SmokeFilterSse2,
};
