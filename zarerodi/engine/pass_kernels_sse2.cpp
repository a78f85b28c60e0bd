// SSE2 forms: four sparks, four light blocks or sixteen bytes at a time.
#include <emmintrin.h>

#include <cstring>

#include "zarerodi/engine/light_and_smoke_rows.h"
#include "zarerodi/engine/light_scratch.h"
#include "zarerodi/engine/pass_kernels.h"

namespace {

bool HasSse2() { return __builtin_cpu_supports("sse2"); }

// One spark per register: [x, vx, y, vy]. Adding -0 leaves every value as it is (even -0),
// so the lanes that must not change can take part in the same add.
inline __m128 SpeedsIntoPlace(__m128 v, __m128 keepSpeeds, __m128 negativeZeros) {
  // Copies vx into lanes 0 and 1 and vy into lanes 2 and 3; the mask then keeps only lanes 0 and
  // 2, where x and y sit.
  const __m128 speeds = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 1, 1));
  return _mm_or_ps(_mm_and_ps(speeds, keepSpeeds), negativeZeros);
}

void MoveSparksSse2(Spark* sparks, int32_t count) {
  // _mm_set_epi32 takes the highest lane first, so this keeps lanes 0 and 2, and the sign bits
  // below go to lanes 1 and 3.
  const __m128 keep = _mm_castsi128_ps(_mm_set_epi32(0, -1, 0, -1));
  const __m128 zeros = _mm_castsi128_ps(_mm_set_epi32(INT32_MIN, 0, INT32_MIN, 0));
  // Walks the array as plain floats, which relies on a Spark being exactly x, vx, y, vy with no
  // padding.
  float* p = &sparks[0].x;
  for (int32_t i = 0; i < count; ++i, p += 4) {
    const __m128 v = _mm_loadu_ps(p);
    _mm_storeu_ps(p, _mm_add_ps(v, SpeedsIntoPlace(v, keep, zeros)));
  }
}

void MoveSparksInAirSse2(Spark* sparks, int32_t count, float drag, float gravity) {
  const __m128 keep = _mm_castsi128_ps(_mm_set_epi32(0, -1, 0, -1));
  const __m128 zeros = _mm_castsi128_ps(_mm_set_epi32(INT32_MIN, 0, INT32_MIN, 0));
  const __m128 drags = _mm_set_ps(drag, 1.0f, drag, 1.0f);
  // Only lane 3, vy, receives gravity. The other lanes add -0, just as the positions are
  // multiplied by 1 above, so both steps leave them unchanged.
  const __m128 fall = _mm_set_ps(gravity, -0.0f, -0.0f, -0.0f);
  float* p = &sparks[0].x;
  for (int32_t i = 0; i < count; ++i, p += 4) {
    // [x, vx * drag, y, vy * drag + gravity], then the positions take the new speeds.
    const __m128 v = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(p), drags), fall);
    _mm_storeu_ps(p, _mm_add_ps(v, SpeedsIntoPlace(v, keep, zeros)));
  }
}

// Four sparks at a time: visibility, rounding and the bounds test in lanes, then one
// 3-byte write per pixel hit.
void PlotSparksSse2(const Spark* sparks, int32_t count, uint32_t color, float minSpeed,
                    uint8_t* frame, int32_t width, int32_t firstRow, int32_t endRow) {
  // Clearing the sign bit gives the absolute value, as fabs does in the reference form.
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  const __m128 slowest = _mm_set1_ps(minSpeed);
  // SSE2 compares 32-bit integers only as signed. Flipping the top bit of both sides gives
  // unsigned order: column -1 is 0xFFFFFFFF, flips to 0x7FFFFFFF, the largest signed value, and so
  // fails the test against the width.
  const __m128i flip = _mm_set1_epi32(INT32_MIN);
  const __m128i columns = _mm_xor_si128(_mm_set1_epi32(width), flip);
  const __m128i rows = _mm_xor_si128(_mm_set1_epi32(endRow - firstRow), flip);
  const __m128i first = _mm_set1_epi32(firstRow);
  const uint8_t blue = static_cast<uint8_t>(color), green = static_cast<uint8_t>(color >> 8),
                red = static_cast<uint8_t>(color >> 16);
  alignas(16) int32_t column[4], row[4];
  const float* p = &sparks[0].x;
  int32_t i = 0;
  for (; i + 4 <= count; i += 4, p += 16) {
    // Each load holds one whole spark; the names become true only after the transpose, when each
    // register holds one field of four sparks.
    __m128 x = _mm_loadu_ps(p), vx = _mm_loadu_ps(p + 4);
    __m128 y = _mm_loadu_ps(p + 8), vy = _mm_loadu_ps(p + 12);
    _MM_TRANSPOSE4_PS(x, vx, y, vy);
    const __m128i c = _mm_cvtps_epi32(x);
    const __m128i r = _mm_cvtps_epi32(y);
    const __m128i inside = _mm_and_si128(_mm_cmplt_epi32(_mm_xor_si128(c, flip), columns),
                                         _mm_cmplt_epi32(_mm_xor_si128(_mm_sub_epi32(r, first), flip), rows));
    // An ordered comparison, so a NaN speed counts as not fast, as in the reference form.
    const __m128 fast = _mm_cmpgt_ps(_mm_and_ps(vx, magnitude), slowest);
    int mask = _mm_movemask_ps(_mm_and_ps(fast, _mm_castsi128_ps(inside)));
    if (mask == 0) continue;
    _mm_store_si128(reinterpret_cast<__m128i*>(column), c);
    _mm_store_si128(reinterpret_cast<__m128i*>(row), r);
    // Each round clears the lowest set bit: mask 1010 in binary writes lane 1, then lane 3.
    for (; mask; mask &= mask - 1) {
      const int lane = __builtin_ctz(static_cast<unsigned>(mask));
      uint8_t* pixel = frame + (static_cast<size_t>(row[lane]) * static_cast<uint32_t>(width) + column[lane]) * 3;
      pixel[0] = blue;
      pixel[1] = green;
      pixel[2] = red;
    }
  }
  // The zero to three sparks left over go through the reference form, which applies the same tests
  // and rounding.
  kReferenceKernels.plotSparks(sparks + i, count - i, color, minSpeed, frame, width, firstRow, endRow);
}

// Exact conversion of unsigned words: both halves convert exactly, the sum rounds once.
__m128 UnsignedToFloat(__m128i v) {
  // The SSE2 conversion reads words as signed, so a value from 0x80000000 up would turn negative;
  // each 16-bit half stays positive.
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
  // The tail goes byte by byte so that nothing is written past the end of the row.
  for (; b < bytes; ++b) {
    const uint32_t sum = uint32_t{source[b]} + light[b];
    target[b] = static_cast<uint8_t>(sum > 255 ? 255 : sum);
  }
}

// Fills the light row for a squared row distance, four blocks at a time.
struct RowLightSse2 {
  // Leaves first and last at 0, so calling such an object writes no light.
  RowLightSse2() = default;
  // The light's column goes unused, because columnDistances already holds the squared offsets from
  // it.
  RowLightSse2(int32_t, uint32_t radius, const LightExtent& extent, const LightScratch& parts)
      : first(extent.firstColumn), last(extent.lastColumn), parts(parts),
        limit(_mm_set1_epi32(static_cast<int32_t>(radius * radius ^ 0x80000000u))),
        r(_mm_set1_ps(static_cast<float>(radius))) {}
  void operator()(uint32_t dySquared, uint8_t* rowLight) const {
    const __m128i flip = _mm_set1_epi32(static_cast<int32_t>(0x80000000u));
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 full = _mm_set1_ps(255.0f);
    alignas(16) int32_t levels[4];
    const __m128i dy2 = _mm_set1_epi32(static_cast<int32_t>(dySquared));
    for (int32_t k = first; k < last; k += 4) {
      const __m128i d2 = _mm_add_epi32(
          dy2, _mm_loadu_si128(reinterpret_cast<const __m128i*>(parts.columnDistances + k)));
      // This mask is what ends the light at the radius. Past it u turns negative and its fourth
      // power grows again: at twice the radius u is -1, which would give the full level 255.
      const __m128i outside = _mm_cmpgt_epi32(_mm_xor_si128(d2, flip), limit);
      const __m128 u = _mm_sub_ps(one, _mm_div_ps(_mm_sqrt_ps(UnsignedToFloat(d2)), r));
      const __m128 u2 = _mm_mul_ps(u, u);
      const __m128i level = _mm_cvtps_epi32(_mm_mul_ps(_mm_mul_ps(u2, u2), full));
      _mm_store_si128(reinterpret_cast<__m128i*>(levels), _mm_andnot_si128(outside, level));
      // The last group may reach past the lit blocks; its extra lanes are computed but not
      // written.
      const int32_t end = k + 4 < last ? k + 4 : last;
      for (int32_t c = k; c < end; ++c) {
        PutBlockLight(rowLight, c, static_cast<uint32_t>(levels[c - k]));
      }
    }
  }
  int32_t first = 0, last = 0;
  LightScratch parts{};
  __m128i limit{};
  __m128 r{};
};

void AddLightSse2(int32_t x, int32_t y, int32_t intensity, const uint8_t* source,
                  uint8_t* target, int32_t width, int32_t height, uint8_t* scratch) {
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  const uint32_t radius = static_cast<uint32_t>(intensity) >> 1;
  // Must come before any use of rowBytes, since a negative width turns into a huge size_t there.
  if (width <= 0 || height <= 0) return;
  // Radius 0 would make the level formula divide by zero, so the frame is simply copied. memcpy
  // needs source and target not to overlap.
  if (radius == 0) {
    std::memcpy(target, source, rowBytes * height);
    return;
  }
  const LightScratch parts = CarveLightScratch(scratch, width);
  const LightExtent extent = FindLightExtent(x, y, radius, width, height);
  FillColumnDistances(parts.columnDistances, x, width);
  // The row functor writes only the blocks from first to last, so the rest of the light row has to
  // be 0 beforehand. The column distances above must also be filled before it runs.
  std::memset(parts.rowLight, 0, rowBytes + kRowLightSlack);
  LightFrame(y, radius, source, target, width, height, extent, parts,
             RowLightSse2(x, radius, extent, parts), AddRowLight);
}

template <typename Vector>
inline void KeepInRegister(Vector& v) {
  // Emits no instruction, but tells the compiler that v is read and changed in an SSE register, so
  // it has to hold the loaded value there.
  __asm__("" : "+x"(v));
}

// (a + b + c + d) / 4 in bytes: the rounded-up averages avg(avg(a, b), avg(c, d)) are one
// too high exactly when a dropped half shows in the low bits of a ^ b, c ^ d or their averages.
struct Sse2Vectors {
  using V = __m128i;
  static constexpr size_t kBytes = 16;
  using RowLight = RowLightSse2;
  struct SmokeConstants {
    V one, fade;
  };

  static V Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
  static void Store(uint8_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
  // p must be 16-byte aligned, unlike in Store. These writes are weakly ordered, and Fence()
  // orders them before later stores.
  static void Stream(uint8_t* p, V v) { _mm_stream_si128(reinterpret_cast<V*>(p), v); }
  static V AddSaturated(V a, V b) { return _mm_adds_epu8(a, b); }
  // Works bit by bit, so each mask byte must be all ones or all zeros to pick whole bytes from a
  // or b.
  static V Select(V mask, V a, V b) { return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b)); }
  static void Fence() { _mm_sfence(); }
  static SmokeConstants Constants(int32_t fade) {
    // Only the low eight bits of fade survive the cast, so this matches the reference form only
    // for fades from 0 to 255.
    return SmokeConstants{_mm_set1_epi8(1), _mm_set1_epi8(static_cast<char>(fade))};
  }
  // Also hands back the loaded row above through upTap; SmokeFilterSse2 has no use for it.
  static V Smoke(const uint8_t* s, size_t rowBytes, const SmokeConstants& c, V* upTap) {
    V left = Load(s - 3), right = Load(s + 3), up = Load(s - rowBytes), down = Load(s + rowBytes);
    // One load each: left to itself the compiler reloads every tap for each use.
    KeepInRegister(left);
    KeepInRegister(right);
    KeepInRegister(up);
    KeepInRegister(down);
    // Taps 10, 11, 12 and 14 give averages 11 and 13, then 12, while 47 / 4 is 11. The low bit of
    // 10 ^ 11 is set, so dropped is 1 and corrects it.
    const V across = _mm_avg_epu8(left, right);
    const V along = _mm_avg_epu8(up, down);
    const V dropped = _mm_and_si128(
        _mm_or_si128(_mm_or_si128(_mm_xor_si128(left, right), _mm_xor_si128(up, down)),
                     _mm_xor_si128(across, along)),
        c.one);
    *upTap = up;
    // The plain subtraction cannot wrap: dropped is 1 only when some tap is nonzero, and then the
    // rounded-up average is at least 1. The fade needs the saturating one to stop at 0.
    return _mm_subs_epu8(_mm_sub_epi8(_mm_avg_epu8(across, along), dropped), c.fade);
  }
};

void SmokeFilterSse2(uint8_t* dest, const uint8_t* src, size_t bytes, size_t rowBytes,
                     int32_t fade) {
  const Sse2Vectors::SmokeConstants c = Sse2Vectors::Constants(fade);
  __m128i up;
  size_t b = 0;
  // dest must not overlap src, or the left and upper taps of later bytes would read smoke instead
  // of the drawn frame.
  for (; b + 16 <= bytes; b += 16) Sse2Vectors::Store(dest + b, Sse2Vectors::Smoke(src + b, rowBytes, c, &up));
  kReferenceKernels.smokeFilter(dest + b, src + b, bytes - b, rowBytes, fade);
}

}  // namespace

// The combined pass is the shared row template, given its load, store, smoke and light steps by
// Sse2Vectors.
const PassKernels kSse2Kernels = {
    "sse2",         HasSse2,      MoveSparksSse2, MoveSparksInAirSse2,
    PlotSparksSse2, AddLightSse2, SmokeFilterSse2, LightAndSmokeRows<Sse2Vectors>,
};
