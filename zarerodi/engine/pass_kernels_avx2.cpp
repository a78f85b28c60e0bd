// AVX2 forms: eight sparks, eight light blocks or thirty-two bytes at a time.
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "zarerodi/engine/light_and_smoke_rows.h"
#include "zarerodi/engine/light_scratch.h"
#include "zarerodi/engine/pass_kernels.h"

namespace {

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }

// Two sparks per register: [x, vx, y, vy] in each half. Adding -0 leaves every value as
// it is (even -0), so the lanes that must not change can take part in the same add.
inline __m256 SpeedsIntoPlace(__m256 v, __m256 keepSpeeds, __m256 negativeZeros) {
  const __m256 speeds = _mm256_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 1, 1));
  return _mm256_or_ps(_mm256_and_ps(speeds, keepSpeeds), negativeZeros);
}

void MoveSparksAvx2(Spark* sparks, int32_t count) {
  const __m256 keep = _mm256_castsi256_ps(_mm256_set_epi32(0, -1, 0, -1, 0, -1, 0, -1));
  const __m256 zeros = _mm256_castsi256_ps(
      _mm256_set_epi32(INT32_MIN, 0, INT32_MIN, 0, INT32_MIN, 0, INT32_MIN, 0));
  float* p = &sparks[0].x;
  int32_t i = 0;
  for (; i + 2 <= count; i += 2, p += 8) {
    const __m256 v = _mm256_loadu_ps(p);
    _mm256_storeu_ps(p, _mm256_add_ps(v, SpeedsIntoPlace(v, keep, zeros)));
  }
  kReferenceKernels.moveSparks(sparks + i, count - i);
}

void MoveSparksInAirAvx2(Spark* sparks, int32_t count, float drag, float gravity) {
  const __m256 keep = _mm256_castsi256_ps(_mm256_set_epi32(0, -1, 0, -1, 0, -1, 0, -1));
  const __m256 zeros = _mm256_castsi256_ps(
      _mm256_set_epi32(INT32_MIN, 0, INT32_MIN, 0, INT32_MIN, 0, INT32_MIN, 0));
  const __m256 drags = _mm256_set_ps(drag, 1.0f, drag, 1.0f, drag, 1.0f, drag, 1.0f);
  const __m256 fall = _mm256_set_ps(gravity, -0.0f, -0.0f, -0.0f, gravity, -0.0f, -0.0f, -0.0f);
  float* p = &sparks[0].x;
  int32_t i = 0;
  for (; i + 2 <= count; i += 2, p += 8) {
    // [x, vx * drag, y, vy * drag + gravity], then the positions take the new speeds.
    const __m256 v = _mm256_add_ps(_mm256_mul_ps(_mm256_loadu_ps(p), drags), fall);
    _mm256_storeu_ps(p, _mm256_add_ps(v, SpeedsIntoPlace(v, keep, zeros)));
  }
  kReferenceKernels.moveSparksInAir(sparks + i, count - i, drag, gravity);
}

// Transposes the 4 x 4 floats of each 128-bit half: two sparks per register become
// x, vx, y, vy of four sparks per half.
#define TRANSPOSE_HALVES(a, b, c, d)            \
  do {                                          \
    const __m256 t0 = _mm256_unpacklo_ps(a, b); \
    const __m256 t1 = _mm256_unpackhi_ps(a, b); \
    const __m256 t2 = _mm256_unpacklo_ps(c, d); \
    const __m256 t3 = _mm256_unpackhi_ps(c, d); \
    a = _mm256_shuffle_ps(t0, t2, 0x44);        \
    b = _mm256_shuffle_ps(t0, t2, 0xEE);        \
    c = _mm256_shuffle_ps(t1, t3, 0x44);        \
    d = _mm256_shuffle_ps(t1, t3, 0xEE);        \
  } while (0)

// Eight sparks at a time: visibility, rounding, the bounds test and the byte offset in
// lanes, then one 3-byte write per pixel hit.
void PlotSparksAvx2(const Spark* sparks, int32_t count, uint32_t color, float minSpeed,
                    uint8_t* frame, int32_t width, int32_t firstRow, int32_t endRow) {
  const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
  const __m256 slowest = _mm256_set1_ps(minSpeed);
  const __m256i flip = _mm256_set1_epi32(INT32_MIN);
  const __m256i columns = _mm256_xor_si256(_mm256_set1_epi32(width), flip);
  const __m256i rows = _mm256_xor_si256(_mm256_set1_epi32(endRow - firstRow), flip);
  const __m256i first = _mm256_set1_epi32(firstRow);
  const __m256i stride = _mm256_set1_epi32(width);
  const uint8_t blue = static_cast<uint8_t>(color), green = static_cast<uint8_t>(color >> 8),
                red = static_cast<uint8_t>(color >> 16);
  alignas(32) uint32_t offset[8];
  const float* p = &sparks[0].x;
  int32_t i = 0;
  for (; i + 8 <= count; i += 8, p += 32) {
    __m256 x = _mm256_loadu_ps(p), vx = _mm256_loadu_ps(p + 8);
    __m256 y = _mm256_loadu_ps(p + 16), vy = _mm256_loadu_ps(p + 24);
    TRANSPOSE_HALVES(x, vx, y, vy);
    const __m256i c = _mm256_cvtps_epi32(x);
    const __m256i r = _mm256_cvtps_epi32(y);
    // Unsigned comparisons, so negative and unconvertible values fail.
    const __m256i inside = _mm256_and_si256(_mm256_cmpgt_epi32(columns, _mm256_xor_si256(c, flip)),
                                            _mm256_cmpgt_epi32(rows, _mm256_xor_si256(_mm256_sub_epi32(r, first), flip)));
    const __m256 fast = _mm256_cmp_ps(_mm256_and_ps(vx, magnitude), slowest, _CMP_GT_OQ);
    int mask = _mm256_movemask_ps(_mm256_and_ps(fast, _mm256_castsi256_ps(inside)));
    if (mask == 0) continue;
    // Frames within the area bound (64 M pixels and the hidden columns) keep every byte
    // offset below 2^31.
    const __m256i pixel = _mm256_add_epi32(_mm256_mullo_epi32(r, stride), c);
    _mm256_store_si256(reinterpret_cast<__m256i*>(offset),
                       _mm256_add_epi32(pixel, _mm256_add_epi32(pixel, pixel)));
    for (; mask; mask &= mask - 1) {
      uint8_t* at = frame + offset[__builtin_ctz(static_cast<unsigned>(mask))];
      at[0] = blue;
      at[1] = green;
      at[2] = red;
    }
  }
  kReferenceKernels.plotSparks(sparks + i, count - i, color, minSpeed, frame, width, firstRow, endRow);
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

// Spreads eight block levels (bytes 0 to 7) over the 48 bytes of their 2-pixel blocks.
void PutEightBlocks(uint8_t* at, __m128i levels) {
  const __m128i first = _mm_setr_epi8(0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2);
  const __m128i second = _mm_setr_epi8(2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 5, 5);
  const __m128i third = _mm_setr_epi8(5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_shuffle_epi8(levels, first));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 16), _mm_shuffle_epi8(levels, second));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 32), _mm_shuffle_epi8(levels, third));
}

// Fills the light row for a squared row distance, eight blocks at a time. Blocks k and x - k
// lie at the same distance from the light: the blocks left of it copy the levels of their
// mirror blocks where those are lit, and compute the rest.
struct RowLightAvx2 {
  RowLightAvx2() = default;
  RowLightAvx2(int32_t x, uint32_t radius, const LightExtent& extent, const LightScratch& parts)
      : x(x), first(extent.firstColumn), last(extent.lastColumn), parts(parts),
        limit(_mm256_set1_epi32(static_cast<int32_t>(radius * radius ^ 0x80000000u))),
        r(_mm256_set1_ps(static_cast<float>(radius))) {
    const int64_t centre = (int64_t{x} + 1) >> 1;  // first block with 2k >= x
    rightFrom = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(centre, first), last));
    mirrorFrom = static_cast<int32_t>(
        std::min<int64_t>(std::max<int64_t>(int64_t{x} - last + 1, first), rightFrom));
  }

  // Levels of the blocks [from, to); blocks past the lit ones stay 0.
  void Levels(__m256i dy2, int32_t from, int32_t to) const {
    const __m256i flip = _mm256_set1_epi32(static_cast<int32_t>(0x80000000u));
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 full = _mm256_set1_ps(255.0f);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i lastLit = _mm256_set1_epi32(last - 1);
    for (int32_t k = from; k < to; k += 8) {
      // The distance table has 8 entries of slack past the last block column.
      const __m256i d2 = _mm256_add_epi32(
          dy2, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(parts.columnDistances + k)));
      const __m256i outside = _mm256_or_si256(
          _mm256_cmpgt_epi32(_mm256_xor_si256(d2, flip), limit),
          _mm256_cmpgt_epi32(_mm256_add_epi32(lanes, _mm256_set1_epi32(k)), lastLit));
      const __m256 u =
          _mm256_sub_ps(one, _mm256_div_ps(_mm256_sqrt_ps(UnsignedToFloat(d2)), r));
      const __m256 u2 = _mm256_mul_ps(u, u);
      const __m256i level = _mm256_andnot_si256(
          outside, _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_mul_ps(u2, u2), full)));
      const __m128i words =
          _mm_packus_epi32(_mm256_castsi256_si128(level), _mm256_extracti128_si256(level, 1));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(parts.levels + k), _mm_packus_epi16(words, words));
    }
  }

  void operator()(uint32_t dySquared, uint8_t* rowLight) const {
    const __m256i dy2 = _mm256_set1_epi32(static_cast<int32_t>(dySquared));
    Levels(dy2, first, mirrorFrom);
    Levels(dy2, rightFrom, last);
    const __m128i reverse = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    int32_t k = mirrorFrom;
    for (; k + 16 <= rightFrom; k += 16) {
      const __m128i mirrored = _mm_loadu_si128(reinterpret_cast<const __m128i*>(parts.levels + (x - k - 15)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(parts.levels + k), _mm_shuffle_epi8(mirrored, reverse));
    }
    for (; k < rightFrom; ++k) parts.levels[k] = parts.levels[x - k];
    for (int32_t block = first; block < last; block += 8) {
      PutEightBlocks(rowLight + static_cast<size_t>(block) * 6,
                     _mm_loadl_epi64(reinterpret_cast<const __m128i*>(parts.levels + block)));
    }
  }

  int32_t x = 0, first = 0, last = 0, rightFrom = 0, mirrorFrom = 0;
  LightScratch parts{};
  __m256i limit{};
  __m256 r{};
};

void AddLightAvx2(int32_t x, int32_t y, int32_t intensity, const uint8_t* source,
                  uint8_t* target, int32_t width, int32_t height, uint8_t* scratch) {
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  const uint32_t radius = static_cast<uint32_t>(intensity) >> 1;
  if (width <= 0 || height <= 0) return;
  if (radius == 0) {
    std::memcpy(target, source, rowBytes * height);
    return;
  }
  const LightScratch parts = CarveLightScratch(scratch, width);
  const LightExtent extent = FindLightExtent(x, y, radius, width, height);
  FillColumnDistances(parts.columnDistances, x, width);
  std::memset(parts.rowLight, 0, rowBytes + kRowLightSlack);
  std::memset(parts.levels, 0, LightColumnEntries(width));
  LightFrame(y, radius, source, target, width, height, extent, parts,
             RowLightAvx2(x, radius, extent, parts), AddRowLight);
}

template <typename Vector>
inline void KeepInRegister(Vector& v) {
  __asm__("" : "+x"(v));
}

// (a + b + c + d) / 4 in bytes: the rounded-up averages avg(avg(a, b), avg(c, d)) are one
// too high exactly when a dropped half shows in the low bits of a ^ b, c ^ d or their averages.
struct Avx2Vectors {
  using V = __m256i;
  static constexpr size_t kBytes = 32;
  using RowLight = RowLightAvx2;
  struct SmokeConstants {
    V one, fade;
  };

  static V Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
  static void Store(uint8_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
  static void Stream(uint8_t* p, V v) { _mm256_stream_si256(reinterpret_cast<V*>(p), v); }
  static V AddSaturated(V a, V b) { return _mm256_adds_epu8(a, b); }
  static V Select(V mask, V a, V b) { return _mm256_blendv_epi8(b, a, mask); }
  static void Fence() { _mm_sfence(); }
  static SmokeConstants Constants(int32_t fade) {
    return SmokeConstants{_mm256_set1_epi8(1), _mm256_set1_epi8(static_cast<char>(fade))};
  }
  static V Smoke(const uint8_t* s, size_t rowBytes, const SmokeConstants& c, V* upTap) {
    V left = Load(s - 3), right = Load(s + 3), up = Load(s - rowBytes), down = Load(s + rowBytes);
    // One load each: left to itself the compiler reloads every tap for each use.
    KeepInRegister(left);
    KeepInRegister(right);
    KeepInRegister(up);
    KeepInRegister(down);
    const V across = _mm256_avg_epu8(left, right);
    const V along = _mm256_avg_epu8(up, down);
    const V dropped = _mm256_and_si256(
        _mm256_or_si256(_mm256_or_si256(_mm256_xor_si256(left, right), _mm256_xor_si256(up, down)),
                        _mm256_xor_si256(across, along)),
        c.one);
    *upTap = up;
    return _mm256_subs_epu8(_mm256_sub_epi8(_mm256_avg_epu8(across, along), dropped), c.fade);
  }
};

void SmokeFilterAvx2(uint8_t* dest, const uint8_t* src, size_t bytes, size_t rowBytes,
                     int32_t fade) {
  const Avx2Vectors::SmokeConstants c = Avx2Vectors::Constants(fade);
  __m256i up;
  size_t b = 0;
  for (; b + 32 <= bytes; b += 32) Avx2Vectors::Store(dest + b, Avx2Vectors::Smoke(src + b, rowBytes, c, &up));
  kReferenceKernels.smokeFilter(dest + b, src + b, bytes - b, rowBytes, fade);
}

}  // namespace

const PassKernels kAvx2Kernels = {
    "avx2",         HasAvx2,      MoveSparksAvx2, MoveSparksInAirAvx2,
    PlotSparksAvx2, AddLightAvx2, SmokeFilterAvx2, LightAndSmokeRows<Avx2Vectors>,
};
