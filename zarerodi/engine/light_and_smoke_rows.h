// The sweep of the fast forms that smokes and lights a band of rows while they are in cache.
// T gives the byte vectors: kBytes, V, Load, Store, Stream, Set1, Average (rounded up), Xor,
// Or, And, Subtract, SubtractSaturated, AddSaturated, Select (lanes of a where the mask is
// set), Fence, Prefetch (a hint for an address, which may lie past the block) and RowLight
// (fills the blocks [first, last) of a light row for a squared row distance; it may write
// zeros over the 8 blocks after).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "zarerodi/engine/light_scratch.h"
#include "zarerodi/engine/pass_kernels.h"

// target = source + light, saturated.
template <typename T>
void AddLightRow(uint8_t* target, const uint8_t* source, const uint8_t* light, size_t bytes) {
  size_t b = 0;
  for (; b + T::kBytes <= bytes; b += T::kBytes) {
    T::Store(target + b, T::AddSaturated(T::Load(source + b), T::Load(light + b)));
  }
  for (; b < bytes; ++b) {
    const uint32_t sum = uint32_t{source[b]} + light[b];
    target[b] = static_cast<uint8_t>(sum > 255 ? 255 : sum);
  }
}

// row += light over [from, to), in place, so no byte may be added twice: whole vectors while
// they fit the row (the light is 0 past `to`), then single bytes.
template <typename T>
void AddLightInPlace(uint8_t* row, const uint8_t* light, size_t from, size_t to, size_t rowBytes) {
  size_t b = from;
  for (; b < to && b + T::kBytes <= rowBytes; b += T::kBytes) {
    T::Store(row + b, T::AddSaturated(T::Load(row + b), T::Load(light + b)));
  }
  for (; b < to; ++b) {
    const uint32_t sum = uint32_t{row[b]} + light[b];
    row[b] = static_cast<uint8_t>(sum > 255 ? 255 : sum);
  }
}

// The light for the tap above each byte of a span of smoke: the span's taps above lie in row
// `first` and then in the row after it; either row may take no light (null).
struct UpLight {
  const uint8_t* first;
  const uint8_t* second;
  size_t firstColumn;  // column of the span's first tap above, in row `first`
  size_t litFrom;      // the light's columns, the same in every row
  size_t litTo;
};

// A run of set bytes before a run of clear ones, for masks of a vector's first lanes.
alignas(64) constexpr uint8_t kLaneRamp[64] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
};

// Lanes [0, n) set, 0 <= n <= 32.
template <typename T>
typename T::V LanesBelow(size_t n) { return T::Load(kLaneRamp + 32 - n); }

template <typename V>
inline void KeepInRegister(V& v) {
  __asm__("" : "+x"(v));
}

// 1 and the fade in every byte of a vector.
template <typename T>
struct SmokeConstants {
  typename T::V one, fade;
};

// (a + b + c + d) / 4 - fade in bytes, saturated at 0, for the taps of the bytes at s; hands
// back the tap above. The rounded-up averages avg(avg(a, b), avg(c, d)) are one too high
// exactly when a dropped half shows in the low bits of a ^ b, c ^ d or their averages.
template <typename T>
inline typename T::V Smoke(const uint8_t* s, size_t rowBytes, const SmokeConstants<T>& c,
                           typename T::V* upTap) {
  using V = typename T::V;
  V left = T::Load(s - 3), right = T::Load(s + 3), up = T::Load(s - rowBytes),
    down = T::Load(s + rowBytes);
  // One load each: left to itself the compiler reloads every tap for each use.
  KeepInRegister(left);
  KeepInRegister(right);
  KeepInRegister(up);
  KeepInRegister(down);
  const V across = T::Average(left, right);
  const V along = T::Average(up, down);
  const V dropped = T::And(
      T::Or(T::Or(T::Xor(left, right), T::Xor(up, down)), T::Xor(across, along)), c.one);
  *upTap = up;
  return T::SubtractSaturated(T::Subtract(T::Average(across, along), dropped), c.fade);
}

inline void SmokeByte(uint8_t* dest, const uint8_t* src, size_t rowBytes, int32_t fade) {
  const int32_t taps = src[-3] + src[3] + src[-static_cast<ptrdiff_t>(rowBytes)] + src[rowBytes];
  const int32_t value = (taps >> 2) - fade;
  *dest = static_cast<uint8_t>(value < 0 ? 0 : value);
}

// How far ahead of the row below a streamed smoke asks for its bytes: the processor's own
// prefetch alone leaves the sweep waiting on memory.
constexpr size_t kPrefetchAhead = 4096;

// Smoke of the whole vectors at k while k < until and they end by `end`, as one run: with a
// light row, the tap above each byte at k gains the light at row[k + at].
// Hands back the k it stopped at: a counter held by reference would go back to memory at every
// store, as the stores may alias it.
template <typename T, bool kStream, bool kLit>
size_t SmokeRun(uint8_t* dest, uint8_t* src, size_t k, ptrdiff_t until, size_t end, size_t rowBytes,
                const SmokeConstants<T>& c, const uint8_t* row, ptrdiff_t at) {
  using V = typename T::V;
  for (; k + T::kBytes <= end && static_cast<ptrdiff_t>(k) < until; k += T::kBytes) {
    V up;
    if (kStream) {
      T::Prefetch(reinterpret_cast<uintptr_t>(src + k + rowBytes) + kPrefetchAhead);
      T::Stream(dest + k, Smoke<T>(src + k, rowBytes, c, &up));
    } else {
      T::Store(dest + k, Smoke<T>(src + k, rowBytes, c, &up));
    }
    if (kLit) T::Store(src + k - rowBytes, T::AddSaturated(up, T::Load(row + (static_cast<ptrdiff_t>(k) + at))));
  }
  return k;
}

// Smoke of a span; with `light`, each tap above is lit once the smoke has read it, as nothing
// reads it after that. Streamed: one unaligned vector, then aligned ones past the caches.
// A vector that overlaps the one before would read lit taps again: with light, a span starts
// on a vector boundary of the target and its tail is done byte by byte. The vectors go in
// runs that each take the light from one row or none, so that no vector asks which.
template <typename T>
void SmokeSpan(uint8_t* dest, uint8_t* src, size_t bytes, size_t rowBytes, int32_t fade, bool stream,
               const UpLight* light) {
  using V = typename T::V;
  const size_t n = T::kBytes;
  const size_t split = light ? rowBytes - light->firstColumn : 0;  // taps above enter `second`
  auto lightTapAbove = [&](size_t k) {
    const size_t column = light->firstColumn + k;
    const uint8_t* row = k < split ? light->first : light->second;
    const size_t at = k < split ? column : column - rowBytes;
    if (row == nullptr || at < light->litFrom || at >= light->litTo) return;
    uint8_t& above = src[k - rowBytes];
    const uint32_t sum = uint32_t{above} + row[at];
    above = static_cast<uint8_t>(sum > 255 ? 255 : sum);
  };
  auto byteAt = [&](size_t k) {
    SmokeByte(dest + k, src + k, rowBytes, fade);
    if (light) lightTapAbove(k);
  };
  if (bytes < n) {
    for (size_t k = 0; k < bytes; ++k) byteAt(k);
    return;
  }
  const SmokeConstants<T> c{T::Set1(1), T::Set1(static_cast<uint8_t>(fade))};
  constexpr ptrdiff_t kNoEnd = PTRDIFF_MAX;
  auto run = [&](size_t& k, ptrdiff_t until, size_t end, const uint8_t* row, ptrdiff_t at) {
    if (stream) {
      if (row) {
        k = SmokeRun<T, true, true>(dest, src, k, until, end, rowBytes, c, row, at);
      } else {
        k = SmokeRun<T, true, false>(dest, src, k, until, end, rowBytes, c, nullptr, 0);
      }
    } else if (row) {
      k = SmokeRun<T, false, true>(dest, src, k, until, end, rowBytes, c, row, at);
    } else {
      k = SmokeRun<T, false, false>(dest, src, k, until, end, rowBytes, c, nullptr, 0);
    }
  };
  // The vectors up to `end` whose taps above lie in `row`, at row[k + at]: dark ones before
  // the light's columns, lit ones (a vector with any byte in them), dark ones after.
  auto rowOfTaps = [&](size_t& k, size_t end, const uint8_t* row, ptrdiff_t at) {
    if (row == nullptr) {
      run(k, kNoEnd, end, nullptr, 0);
      return;
    }
    run(k, static_cast<ptrdiff_t>(light->litFrom) - at - static_cast<ptrdiff_t>(n) + 1, end, nullptr, 0);
    run(k, static_cast<ptrdiff_t>(light->litTo) - at, end, row, at);
    run(k, kNoEnd, end, nullptr, 0);
  };
  size_t k = 0;
  if (!light) {
    if (stream) {
      V up;
      T::Store(dest, Smoke<T>(src, rowBytes, c, &up));
      k = n - reinterpret_cast<uintptr_t>(dest) % n;
    }
    run(k, kNoEnd, bytes, nullptr, 0);
    if (k < bytes) {
      V up;
      T::Store(dest + bytes - n, Smoke<T>(src + bytes - n, rowBytes, c, &up));
    }
    return;
  }
  const size_t firstEnd = split < bytes ? split : bytes;
  rowOfTaps(k, firstEnd, light->first, static_cast<ptrdiff_t>(light->firstColumn));
  if (k < split && k + n <= bytes) {
    // The vector across the row end, its taps above in both rows.
    V up;
    const V smoke = Smoke<T>(src + k, rowBytes, c, &up);
    if (stream) {
      T::Prefetch(reinterpret_cast<uintptr_t>(src + k + rowBytes) + kPrefetchAhead);
      T::Stream(dest + k, smoke);
    } else {
      T::Store(dest + k, smoke);
    }
    const size_t column = light->firstColumn + k;
    if (!light->first || !light->second) {
      // A row this call does not light is another band's edge, which its smoke may be reading
      // now: not even its own bytes are stored back into it.
      for (size_t j = 0; j < n; ++j) lightTapAbove(k + j);
    } else {
      // Both rows: the slack around a light row holds zeros.
      const V l = T::Select(LanesBelow<T>(split - k), T::Load(light->first + column),
                            T::Load(light->second + column - rowBytes));
      T::Store(src + k - rowBytes, T::AddSaturated(up, l));
    }
    k += n;
  }
  rowOfTaps(k, bytes, light->second, static_cast<ptrdiff_t>(light->firstColumn) - static_cast<ptrdiff_t>(rowBytes));
  for (; k < bytes; ++k) byteAt(k);
}

// The light of one band's rows, set up at the first row that is lit at all, with light rows
// for two block rows at a time.
template <typename T>
class BandLight {
 public:
  BandLight(const LightAndSmokeFrame& f, uint8_t* scratch)
      : f_(f), rowBytes_(static_cast<size_t>(f.width) * 3),
        radius_(static_cast<uint32_t>(f.intensity) >> 1), scratch_(scratch),
        extent_(FindLightExtent(f.lightX, f.lightY, radius_, f.width, f.height)) {
    litFrom_ = extent_.exact ? static_cast<size_t>(extent_.firstColumn) * 6 : 0;
    litTo_ = extent_.exact ? static_cast<size_t>(extent_.lastColumn) * 6 : rowBytes_;
    if (litTo_ > rowBytes_) litTo_ = rowBytes_;
  }

  bool AnyLight() const { return radius_ != 0; }
  size_t LitFrom() const { return litFrom_; }
  size_t LitTo() const { return litTo_; }

  // The light row of a row, or null where it is dark.
  const uint8_t* LightOf(int32_t row) {
    const int32_t blockRow = row & ~1;
    if (radius_ == 0 || RowIsDark(extent_, blockRow, f_.lightY)) return nullptr;
    const int32_t slot = (blockRow >> 1) & 1;
    if (slotRow_[slot] != blockRow) {
      const uint32_t dy = static_cast<uint32_t>(blockRow) - static_cast<uint32_t>(f_.lightY);
      const BlockColumns lit = LitColumnsOfRow(extent_, f_.lightX, dy * dy);
      if (lit.first == lit.last) return nullptr;
      if (!setUp_) SetUp();
      // Outside the columns lit now the row must hold 0: clear what an earlier row lit there.
      BlockColumns& held = slotColumns_[slot];
      if (held.first < lit.first) ClearBlocks(slots_[slot], held.first, lit.first < held.last ? lit.first : held.last);
      if (held.last > lit.last) ClearBlocks(slots_[slot], lit.last > held.first ? lit.last : held.first, held.last);
      rowLight_(dy * dy, lit.first, lit.last, slots_[slot]);
      held = lit;
      slotRow_[slot] = blockRow;
    }
    return slots_[slot];
  }

  // Lights a whole row: drawn += light, or drawn = smoked + light.
  void Row(int32_t row) {
    const size_t at = static_cast<size_t>(row) * rowBytes_;
    const uint8_t* light = LightOf(row);
    if (light == nullptr) {
      if (f_.lightOnSmoke) std::memcpy(f_.drawn + at, f_.smoked + at, rowBytes_);
    } else if (f_.lightOnSmoke) {
      AddLightRow<T>(f_.drawn + at, f_.smoked + at, light, rowBytes_);
    } else {
      // Outside the lit columns the light is 0: the drawn pixels there stay as they are.
      AddLightInPlace<T>(f_.drawn + at, light, litFrom_, litTo_, rowBytes_);
    }
  }

 private:
  void SetUp() {
    const LightScratch parts = CarveLightScratch(scratch_, f_.width);
    FillColumnDistances(parts.columnDistances, f_.lightX, f_.width);
    slots_[0] = parts.rowLight;
    slots_[1] = parts.otherRowLight;
    for (uint8_t* slot : slots_) std::memset(slot - kRowLightSlack, 0, rowBytes_ + 2 * kRowLightSlack);
    std::memset(parts.levels, 0, LightColumnEntries(f_.width));
    rowLight_ = typename T::RowLight(f_.lightX, radius_, parts);
    setUp_ = true;
  }

  static void ClearBlocks(uint8_t* rowLight, int32_t first, int32_t last) {
    std::memset(rowLight + static_cast<size_t>(first) * 6, 0, static_cast<size_t>(last - first) * 6);
  }

  const LightAndSmokeFrame& f_;
  size_t rowBytes_;
  uint32_t radius_;
  uint8_t* scratch_;
  LightExtent extent_;
  size_t litFrom_ = 0, litTo_ = 0;
  typename T::RowLight rowLight_{};
  uint8_t* slots_[2] = {};
  int32_t slotRow_[2] = {-1, -1};
  BlockColumns slotColumns_[2] = {};  // the blocks each slot may hold light in
  bool setUp_ = false;
};

// Smoke row after row. Spans of smoke end on vector boundaries of the target, so that a
// streamed smoke stores whole aligned vectors. In the near view the light goes onto each tap
// above as the smoke reads it for the last time; otherwise (and for rows too short for that)
// a row is lit whole once the smoke of the row below it is written.
template <typename T>
void LightAndSmokeRows(const LightAndSmokeFrame& f, int32_t smokeFirst, int32_t smokeEnd,
                       int32_t lightFirst, int32_t lightEnd, uint8_t* scratch) {
  const size_t rowBytes = static_cast<size_t>(f.width) * 3;
  BandLight<T> light(f, scratch);
  const bool lightAbove = !f.lightOnSmoke && light.AnyLight() && rowBytes >= 2 * T::kBytes;
  // Rows lit as taps above: those whose row below this call smokes, from its first row on, so
  // that every span with light starts where the one before it ended, on a vector boundary.
  const int32_t aboveFirst = lightAbove ? (lightFirst > smokeFirst ? lightFirst : smokeFirst) : 0;
  const int32_t aboveEnd = lightAbove ? (lightEnd < smokeEnd - 1 ? lightEnd : smokeEnd - 1) : 0;
  auto litAbove = [&](int32_t row) { return row >= aboveFirst && row < aboveEnd; };
  size_t at = static_cast<size_t>(smokeFirst) * rowBytes;
  const size_t end = static_cast<size_t>(smokeEnd) * rowBytes;
  int32_t next = lightFirst;
  for (int32_t row = smokeFirst; row < smokeEnd; ++row) {
    size_t upTo = end;
    if (row + 1 < smokeEnd) {
      const size_t rowEnd = static_cast<size_t>(row + 1) * rowBytes;
      const size_t past = reinterpret_cast<uintptr_t>(f.smoked + rowEnd) % T::kBytes;
      upTo = rowEnd > at + past ? rowEnd - past : at;
    }
    if (upTo <= at) continue;
    if (lightAbove) {
      // The span's taps above start in the row before its first byte's row.
      const int32_t above = static_cast<int32_t>(at / rowBytes) - 1;
      const size_t column = at - static_cast<size_t>(above + 1) * rowBytes;
      const bool reachesSecond = upTo - at > rowBytes - column;
      const UpLight up{litAbove(above) ? light.LightOf(above) : nullptr,
                       reachesSecond && litAbove(above + 1) ? light.LightOf(above + 1) : nullptr,
                       column, light.LitFrom(), light.LitTo()};
      SmokeSpan<T>(f.smoked + at, f.drawn + at, upTo - at, rowBytes, f.fade, f.streamSmoke,
                   up.first || up.second ? &up : nullptr);
    } else {
      SmokeSpan<T>(f.smoked + at, f.drawn + at, upTo - at, rowBytes, f.fade, f.streamSmoke, nullptr);
    }
    at = upTo;
    for (; next < lightEnd && static_cast<size_t>(next + 2) * rowBytes <= at; ++next) {
      if (!litAbove(next)) light.Row(next);
    }
  }
  for (; next < lightEnd; ++next) {
    if (!litAbove(next)) light.Row(next);
  }
  if (f.streamSmoke) T::Fence();
}
