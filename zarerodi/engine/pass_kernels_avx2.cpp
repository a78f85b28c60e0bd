// AVX2 forms: eight sparks, eight light blocks or thirty-two bytes at a time.
#include <immintrin.h>

#include <cstring>

#include "zarerodi/engine/light_scratch.h"
#include "zarerodi/engine/pass_kernels.h"

namespace {

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }

// Transposes the 4 x 4 floats of each 128-bit half: two sparks per register become
// x, vx, y, vy of four sparks per half; applied twice it restores the records.
#define TRANSPOSE_HALVES(a, b, c, d)                                  \
  do {                                                                \
    const __m256 t0 = _mm256_unpacklo_ps(a, b);                       \
    const __m256 t1 = _mm256_unpackhi_ps(a, b);                       \
    const __m256 t2 = _mm256_unpacklo_ps(c, d);                       \
    const __m256 t3 = _mm256_unpackhi_ps(c, d);                       \
    a = _mm256_shuffle_ps(t0, t2, 0x44);                              \
    b = _mm256_shuffle_ps(t0, t2, 0xEE);                              \
    c = _mm256_shuffle_ps(t1, t3, 0x44);                              \
    d = _mm256_shuffle_ps(t1, t3, 0xEE);                              \
  } while (0)

void MoveSparksAvx2(Spark* sparks, int32_t count) {
  float* p = &sparks[0].x;
  int32_t i = 0;
  for (; i + 8 <= count; i += 8, p += 32) {
    __m256 x = _mm256_loadu_ps(p), vx = _mm256_loadu_ps(p + 8);
    __m256 y = _mm256_loadu_ps(p + 16), vy = _mm256_loadu_ps(p + 24);
    TRANSPOSE_HALVES(x, vx, y, vy);
    x = _mm256_add_ps(x, vx);
    y = _mm256_add_ps(y, vy);
    TRANSPOSE_HALVES(x, vx, y, vy);
    _mm256_storeu_ps(p, x);
    _mm256_storeu_ps(p + 8, vx);
    _mm256_storeu_ps(p + 16, y);
    _mm256_storeu_ps(p + 24, vy);
  }
  kReferenceKernels.moveSparks(sparks + i, count - i);
}

void MoveSparksInAirAvx2(Spark* sparks, int32_t count, float drag, float gravity) {
  const __m256 d = _mm256_set1_ps(drag);
  const __m256 g = _mm256_set1_ps(gravity);
  float* p = &sparks[0].x;
  int32_t i = 0;
  for (; i + 8 <= count; i += 8, p += 32) {
    __m256 x = _mm256_loadu_ps(p), vx = _mm256_loadu_ps(p + 8);
    __m256 y = _mm256_loadu_ps(p + 16), vy = _mm256_loadu_ps(p + 24);
    TRANSPOSE_HALVES(x, vx, y, vy);
    vx = _mm256_mul_ps(vx, d);
    x = _mm256_add_ps(x, vx);
    vy = _mm256_add_ps(_mm256_mul_ps(vy, d), g);
    y = _mm256_add_ps(y, vy);
    TRANSPOSE_HALVES(x, vx, y, vy);
    _mm256_storeu_ps(p, x);
    _mm256_storeu_ps(p + 8, vx);
    _mm256_storeu_ps(p + 16, y);
    _mm256_storeu_ps(p + 24, vy);
  }
  kReferenceKernels.moveSparksInAir(sparks + i, count - i, drag, gravity);
}

__m256 UnsignedToFloat(__m256i v) {
  const __m256 high = _mm256_cvtepi32_ps(_mm256_srli_epi32(v, 16));
  const __m256 low = _mm256_cvtepi32_ps(_mm256_and_si256(v, _mm256_set1_epi32(0xFFFF)));
  return _mm256_add_ps(_mm256_mul_ps(high, _mm256_set1_ps(65536.0f)), low);
}

void AddRowLight(uint8_t* target, const uint8_t* source, const uint8_t* light, size_t bytes) {
  size_t b = 0;
  for (; b + 32 <= bytes; b += 32) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + b));
    const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(light + b));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + b), _mm256_adds_epu8(s, l));
  }
  for (; b < bytes; ++b) {
    const uint32_t sum = uint32_t{source[b]} + light[b];
    target[b] = static_cast<uint8_t>(sum > 255 ? 255 : sum);
  }
}

void AddLightAvx2(int32_t x, int32_t y, int32_t intensity, const uint8_t* source,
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

  const __m256i flip = _mm256_set1_epi32(static_cast<int32_t>(0x80000000u));
  const __m256i limit =
      _mm256_xor_si256(_mm256_set1_epi32(static_cast<int32_t>(radius * radius)), flip);
  const __m256 r = _mm256_set1_ps(static_cast<float>(radius));
  const __m256 one = _mm256_set1_ps(1.0f);
  const __m256 full = _mm256_set1_ps(255.0f);
  alignas(32) int32_t levels[8];
  for (int32_t i = 0; i < height; i += 2) {
    const size_t at = static_cast<size_t>(i) * rowBytes;
    const size_t bytes = (i + 1 < height ? 2 : 1) * rowBytes;
    if (RowIsDark(extent, i, y, radius)) {
      std::memcpy(target + at, source + at, bytes);
      continue;
    }
    const uint32_t dy = static_cast<uint32_t>(i) - static_cast<uint32_t>(y);
    const __m256i dySquared = _mm256_set1_epi32(static_cast<int32_t>(dy * dy));
    for (int32_t k = extent.firstColumn; k < extent.lastColumn; k += 8) {
      // The distance table has 8 entries of slack past the last block column.
      const __m256i d2 = _mm256_add_epi32(
          dySquared,
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(parts.columnDistances + k)));
      const __m256i outside = _mm256_cmpgt_epi32(_mm256_xor_si256(d2, flip), limit);
      const __m256 u =
          _mm256_sub_ps(one, _mm256_div_ps(_mm256_sqrt_ps(UnsignedToFloat(d2)), r));
      const __m256 u2 = _mm256_mul_ps(u, u);
      const __m256i level = _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_mul_ps(u2, u2), full));
      _mm256_store_si256(reinterpret_cast<__m256i*>(levels), _mm256_andnot_si256(outside, level));
      const int32_t end = k + 8 < extent.lastColumn ? k + 8 : extent.lastColumn;
      for (int32_t c = k; c < end; ++c) PutBlockLight(parts.rowLight, c, static_cast<uint32_t>(levels[c - k]));
    }
    AddRowLight(target + at, source + at, parts.rowLight, rowBytes);
    if (i + 1 < height) AddRowLight(target + at + rowBytes, source + at + rowBytes, parts.rowLight, rowBytes);
  }
}

void SmokeFilterAvx2(uint8_t* dest, const uint8_t* src, size_t bytes, size_t rowBytes,
                     int32_t fade) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i fadeBytes = _mm256_set1_epi8(static_cast<char>(fade));
  size_t b = 0;
  for (; b + 32 <= bytes; b += 32) {
    const uint8_t* s = src + b;
    const __m256i left = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s - 3));
    const __m256i right = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 3));
    const __m256i up = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s - rowBytes));
    const __m256i down = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + rowBytes));
    // Unpacking and packing both work within 128-bit halves, so the byte order survives.
    __m256i low = _mm256_add_epi16(_mm256_unpacklo_epi8(left, zero), _mm256_unpacklo_epi8(right, zero));
    low = _mm256_add_epi16(low, _mm256_add_epi16(_mm256_unpacklo_epi8(up, zero), _mm256_unpacklo_epi8(down, zero)));
    __m256i high = _mm256_add_epi16(_mm256_unpackhi_epi8(left, zero), _mm256_unpackhi_epi8(right, zero));
    high = _mm256_add_epi16(high, _mm256_add_epi16(_mm256_unpackhi_epi8(up, zero), _mm256_unpackhi_epi8(down, zero)));
    const __m256i mean = _mm256_packus_epi16(_mm256_srli_epi16(low, 2), _mm256_srli_epi16(high, 2));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + b), _mm256_subs_epu8(mean, fadeBytes));
  }
  kReferenceKernels.smokeFilter(dest + b, src + b, bytes - b, rowBytes, fade);
}

}  // namespace

const PassKernels kAvx2Kernels = {
    "avx2", HasAvx2, MoveSparksAvx2, MoveSparksInAirAvx2, AddLightAvx2, SmokeFilterAvx2,
};
