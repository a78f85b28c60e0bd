// AVX2 forms: eight sparks, eight light blocks or thirty-two bytes at a time.
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "zarerodi/engine/light_and_smoke_rows.h"
#include "zarerodi/engine/light_scratch.h"
#include "zarerodi/engine/packed_pixels.h"
#include "zarerodi/engine/pass_kernels.h"
#include "zarerodi/engine/spark_moves.h"

namespace {

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }

// Two sparks per register, one in each half.
struct Avx2Sparks {
  using F = __m256;
  static constexpr int32_t kSparks = 2;
  static F Load(const float* p) { return _mm256_loadu_ps(p); }
  static void Store(float* p, F v) { _mm256_storeu_ps(p, v); }
  static F Add(F a, F b) { return _mm256_add_ps(a, b); }
  static F Multiply(F a, F b) { return _mm256_mul_ps(a, b); }
  static F And(F a, F b) { return _mm256_and_ps(a, b); }
  static F Or(F a, F b) { return _mm256_or_ps(a, b); }
  static F SparkLanes(float x, float vx, float y, float vy) {
    return _mm256_setr_ps(x, vx, y, vy, x, vx, y, vy);
  }
  static F SparkBits(uint32_t x, uint32_t vx, uint32_t y, uint32_t vy) {
    const int32_t a = static_cast<int32_t>(x), b = static_cast<int32_t>(vx),
                  c = static_cast<int32_t>(y), d = static_cast<int32_t>(vy);
    return _mm256_castsi256_ps(_mm256_setr_epi32(a, b, c, d, a, b, c, d));
  }
  static F SpeedsOver(F v) { return _mm256_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 1, 1)); }
};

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

// For each 8-bit mask, the lanes whose bit is set, lowest first, one byte each: the order that
// packs the chosen lanes of a register to its front.
struct PackOrders {
  uint64_t lanes[256];
};
constexpr PackOrders MakePackOrders() {
  PackOrders orders{};
  for (uint32_t mask = 0; mask < 256; ++mask) {
    int32_t packed = 0;
    for (uint32_t lane = 0; lane < 8; ++lane) {
      if (mask & (1u << lane)) orders.lanes[mask] |= uint64_t{lane} << (8 * packed++);
    }
  }
  return orders;
}
constexpr PackOrders kPackOrders = MakePackOrders();

// Appends the lanes of v chosen by mask to out[count...] (all eight words are written) and
// returns the new count.
inline int32_t PackLanes(__m256i v, int mask, uint32_t* out, int32_t count) {
  const __m256i order = _mm256_cvtepu8_epi32(
      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kPackOrders.lanes[mask])));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + count), _mm256_permutevar8x32_epi32(v, order));
  return count + __builtin_popcount(static_cast<unsigned>(mask));
}

// Eight sparks at a time: visibility, rounding, the bounds test and the byte offset in
// lanes; the offsets of the pixels hit are packed, then written.
void PlotSparksAvx2(const Spark* sparks, int32_t count, uint32_t color, float minSpeed,
                    uint8_t* frame, int32_t width, int32_t firstRow, int32_t endRow) {
  const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
  const __m256 slowest = _mm256_set1_ps(minSpeed);
  const __m256i flip = _mm256_set1_epi32(INT32_MIN);
  const __m256i columns = _mm256_xor_si256(_mm256_set1_epi32(width), flip);
  const __m256i rows = _mm256_xor_si256(_mm256_set1_epi32(endRow - firstRow), flip);
  const __m256i first = _mm256_set1_epi32(firstRow);
  const __m256i stride = _mm256_set1_epi32(width);
  alignas(32) uint32_t packed[kPackedPixels + 8];
  int32_t n = 0;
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
    const int mask = _mm256_movemask_ps(_mm256_and_ps(fast, _mm256_castsi256_ps(inside)));
    // Frames within the area bound (64 M pixels and the hidden columns) keep every byte
    // offset below 2^31.
    const __m256i pixel = _mm256_add_epi32(_mm256_mullo_epi32(r, stride), c);
    n = PackLanes(_mm256_add_epi32(pixel, _mm256_add_epi32(pixel, pixel)), mask, packed, n);
    n = PutPackedPixelsWhenFull(frame, packed, n, color);
  }
  PutPackedPixels(frame, packed, n, color);
  kReferenceKernels.plotSparks(sparks + i, count - i, color, minSpeed, frame, width, firstRow, endRow);
}

// Eight sparks at a time, as PlotSparksAvx2, the hidden ones all ones.
void PixelOffsetsAvx2(const Spark* sparks, int32_t count, float minSpeed, int32_t width,
                      int32_t height, uint32_t* offsets) {
  const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
  const __m256 slowest = _mm256_set1_ps(minSpeed);
  const __m256i flip = _mm256_set1_epi32(INT32_MIN);
  const __m256i columns = _mm256_xor_si256(_mm256_set1_epi32(width), flip);
  const __m256i rows = _mm256_xor_si256(_mm256_set1_epi32(height), flip);
  const __m256i stride = _mm256_set1_epi32(width);
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  const float* p = &sparks[0].x;
  int32_t i = 0;
  for (; i + 8 <= count; i += 8, p += 32) {
    __m256 x = _mm256_loadu_ps(p), vx = _mm256_loadu_ps(p + 8);
    __m256 y = _mm256_loadu_ps(p + 16), vy = _mm256_loadu_ps(p + 24);
    TRANSPOSE_HALVES(x, vx, y, vy);
    const __m256i c = _mm256_cvtps_epi32(x);
    const __m256i r = _mm256_cvtps_epi32(y);
    const __m256i inside = _mm256_and_si256(_mm256_cmpgt_epi32(columns, _mm256_xor_si256(c, flip)),
                                            _mm256_cmpgt_epi32(rows, _mm256_xor_si256(r, flip)));
    const __m256i fast = _mm256_castps_si256(_mm256_cmp_ps(_mm256_and_ps(vx, magnitude), slowest, _CMP_GT_OQ));
    const __m256i pixel = _mm256_add_epi32(_mm256_mullo_epi32(r, stride), c);
    const __m256i offset = _mm256_add_epi32(pixel, _mm256_add_epi32(pixel, pixel));
    const __m256i hidden = _mm256_xor_si256(_mm256_and_si256(inside, fast), _mm256_set1_epi32(-1));
    // TRANSPOSE_HALVES leaves the even sparks in the low half and the odd ones in the high one.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(offsets + i),
                        _mm256_permutevar8x32_epi32(_mm256_or_si256(offset, hidden), order));
  }
  kReferenceKernels.pixelOffsets(sparks + i, count - i, minSpeed, width, height, offsets + i);
}

// Eight offsets at a time, those in the range packed, then written; unsigned comparisons, so
// kHiddenPixel and offsets below the range fail.
void PlotOffsetsAvx2(const uint32_t* offsets, int32_t count, uint32_t color, uint8_t* frame,
                     uint32_t firstByte, uint32_t endByte) {
  const __m256i flip = _mm256_set1_epi32(INT32_MIN);
  const __m256i first = _mm256_set1_epi32(static_cast<int32_t>(firstByte));
  const __m256i span = _mm256_xor_si256(_mm256_set1_epi32(static_cast<int32_t>(endByte - firstByte)), flip);
  alignas(32) uint32_t packed[kPackedPixels + 8];
  int32_t n = 0;
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(offsets + i));
    const __m256i inside = _mm256_cmpgt_epi32(span, _mm256_xor_si256(_mm256_sub_epi32(v, first), flip));
    n = PackLanes(v, _mm256_movemask_ps(_mm256_castsi256_ps(inside)), packed, n);
    n = PutPackedPixelsWhenFull(frame, packed, n, color);
  }
  PutPackedPixels(frame, packed, n, color);
  kReferenceKernels.plotOffsets(offsets + i, count - i, color, frame, firstByte, endByte);
}

__m256 UnsignedToFloat(__m256i v) {
  const __m256 high = _mm256_cvtepi32_ps(_mm256_srli_epi32(v, 16));
  const __m256 low = _mm256_cvtepi32_ps(_mm256_and_si256(v, _mm256_set1_epi32(0xFFFF)));
  return _mm256_add_ps(_mm256_mul_ps(high, _mm256_set1_ps(65536.0f)), low);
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

// Fills blocks [first, last) of the light row for a squared row distance, eight blocks at a
// time. Blocks k and x - k lie at the same distance from the light: the blocks left of it
// copy the levels of their mirror blocks where those are lit, and compute the rest.
struct RowLightAvx2 {
  RowLightAvx2() = default;
  RowLightAvx2(int32_t x, uint32_t radius, const LightScratch& parts)
      : x(x), parts(parts), limit(_mm256_set1_epi32(static_cast<int32_t>(radius * radius ^ 0x80000000u))),
        r(_mm256_set1_ps(static_cast<float>(radius))) {}

  // Levels of the blocks [from, to); blocks from `last` on get 0.
  void Levels(__m256i dy2, int32_t from, int32_t to, int32_t last) const {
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

  void operator()(uint32_t dySquared, int32_t first, int32_t last, uint8_t* rowLight) const {
    const int64_t centre = (int64_t{x} + 1) >> 1;  // first block with 2k >= x
    const int32_t rightFrom = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(centre, first), last));
    const int32_t mirrorFrom = static_cast<int32_t>(
        std::min<int64_t>(std::max<int64_t>(int64_t{x} - last + 1, first), rightFrom));
    const __m256i dy2 = _mm256_set1_epi32(static_cast<int32_t>(dySquared));
    Levels(dy2, first, mirrorFrom, last);
    Levels(dy2, rightFrom, last, last);
    const __m128i reverse = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    int32_t k = mirrorFrom;
    for (; k + 16 <= rightFrom; k += 16) {
      const __m128i mirrored = _mm_loadu_si128(reinterpret_cast<const __m128i*>(parts.levels + (x - k - 15)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(parts.levels + k), _mm_shuffle_epi8(mirrored, reverse));
    }
    for (; k < rightFrom; ++k) parts.levels[k] = parts.levels[x - k];
    // The last group spreads up to 8 levels past `last`: an earlier, longer row left its own there.
    std::memset(parts.levels + last, 0, 8);
    for (int32_t block = first; block < last; block += 8) {
      PutEightBlocks(rowLight + static_cast<size_t>(block) * 6,
                     _mm_loadl_epi64(reinterpret_cast<const __m128i*>(parts.levels + block)));
    }
  }

  int32_t x = 0;
  LightScratch parts{};
  __m256i limit{};
  __m256 r{};
};

struct Avx2Vectors {
  using V = __m256i;
  static constexpr size_t kBytes = 32;
  using RowLight = RowLightAvx2;
  static V Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
  static void Store(uint8_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
  static void Stream(uint8_t* p, V v) { _mm256_stream_si256(reinterpret_cast<V*>(p), v); }
  static V Set1(uint8_t b) { return _mm256_set1_epi8(static_cast<char>(b)); }
  static V Average(V a, V b) { return _mm256_avg_epu8(a, b); }
  static V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
  static V Or(V a, V b) { return _mm256_or_si256(a, b); }
  static V And(V a, V b) { return _mm256_and_si256(a, b); }
  static V Subtract(V a, V b) { return _mm256_sub_epi8(a, b); }
  static V SubtractSaturated(V a, V b) { return _mm256_subs_epu8(a, b); }
  static V AddSaturated(V a, V b) { return _mm256_adds_epu8(a, b); }
  static V Select(V mask, V a, V b) { return _mm256_blendv_epi8(b, a, mask); }
  static void Fence() { _mm_sfence(); }
  static void Prefetch(uintptr_t address) { _mm_prefetch(reinterpret_cast<const char*>(address), _MM_HINT_T0); }
};

}  // namespace

const PassKernels kAvx2Kernels = {
    "avx2",         HasAvx2, MoveSparksWith<Avx2Sparks>, MoveSparksInAirWith<Avx2Sparks>,
    PlotSparksAvx2, PixelOffsetsAvx2, PlotOffsetsAvx2, LightAndSmokeRows<Avx2Vectors>,
};
