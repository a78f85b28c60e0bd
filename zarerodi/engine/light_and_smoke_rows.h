// The sweep of the fast forms that smokes and lights a band of rows while they are in cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "zarerodi/engine/light_scratch.h"
#include "zarerodi/engine/pass_kernels.h"

// The light of one band's rows, set up at the first row that is lit at all. Form gives
// RowLight (fills parts.rowLight for a squared row distance), AddRow (target = source + light)
// and AddInPlace (row += light over [from, to)).
template <typename Form>
class BandLight {
 public:
  BandLight(const LightAndSmokeFrame& f, uint8_t* scratch)
      : f_(f), rowBytes_(static_cast<size_t>(f.width) * 3),
        radius_(static_cast<uint32_t>(f.intensity) >> 1), scratch_(scratch),
        extent_(FindLightExtent(f.lightX, f.lightY, radius_, f.width, f.height)) {}

  void Row(int32_t row) {
    const size_t at = static_cast<size_t>(row) * rowBytes_;
    const int32_t blockRow = row & ~1;
    if (radius_ == 0 || RowIsDark(extent_, blockRow, f_.lightY, radius_)) {
      if (f_.lightOnSmoke) std::memcpy(f_.drawn + at, f_.smoked + at, rowBytes_);
      return;
    }
    if (!setUp_) SetUp();
    if (blockRow != litBlockRow_) {
      const uint32_t dy = static_cast<uint32_t>(blockRow) - static_cast<uint32_t>(f_.lightY);
      rowLight_(dy * dy);
      litBlockRow_ = blockRow;
    }
    if (f_.lightOnSmoke) {
      Form::AddRow(f_.drawn + at, f_.smoked + at, parts_.rowLight, rowBytes_);
    } else {
      // Outside the lit columns the light is 0: the drawn pixels there stay as they are.
      const size_t from = extent_.exact ? static_cast<size_t>(extent_.firstColumn) * 6 : 0;
      const size_t to = extent_.exact ? static_cast<size_t>(extent_.lastColumn) * 6 : rowBytes_;
      Form::AddInPlace(f_.drawn + at, parts_.rowLight, from, to < rowBytes_ ? to : rowBytes_,
                       rowBytes_);
    }
  }

 private:
  void SetUp() {
    parts_ = CarveLightScratch(scratch_, f_.width);
    FillColumnDistances(parts_.columnDistances, f_.lightX, f_.width);
    std::memset(parts_.rowLight, 0, rowBytes_ + kRowLightSlack);
    std::memset(parts_.levels, 0, LightColumnEntries(f_.width));
    rowLight_ = typename Form::RowLight(f_.lightX, radius_, extent_, parts_);
    setUp_ = true;
  }

  const LightAndSmokeFrame& f_;
  size_t rowBytes_;
  uint32_t radius_;
  uint8_t* scratch_;
  LightExtent extent_;
  LightScratch parts_{};
  typename Form::RowLight rowLight_{};
  bool setUp_ = false;
  int32_t litBlockRow_ = -1;
};

// Smoke row after row; a row is lit as soon as the smoke of the row below it is written, as
// no later smoke reads it. Spans of smoke end on vector boundaries of the target, so that a
// streamed smoke stores whole aligned vectors. Form gives kVectorBytes, SmokeSpan and Fence.
template <typename Form>
void LightAndSmokeRows(const LightAndSmokeFrame& f, int32_t smokeFirst, int32_t smokeEnd,
                       int32_t lightFirst, int32_t lightEnd, uint8_t* scratch) {
  const size_t rowBytes = static_cast<size_t>(f.width) * 3;
  BandLight<Form> light(f, scratch);
  size_t at = static_cast<size_t>(smokeFirst) * rowBytes;
  const size_t end = static_cast<size_t>(smokeEnd) * rowBytes;
  int32_t next = lightFirst;
  for (int32_t row = smokeFirst; row < smokeEnd; ++row) {
    size_t upTo = end;
    if (row + 1 < smokeEnd) {
      const size_t rowEnd = static_cast<size_t>(row + 1) * rowBytes;
      const size_t past = reinterpret_cast<uintptr_t>(f.smoked + rowEnd) % Form::kVectorBytes;
      upTo = rowEnd > at + past ? rowEnd - past : at;
    }
    if (upTo > at) {
      Form::SmokeSpan(f.smoked + at, f.drawn + at, upTo - at, rowBytes, f.fade, f.streamSmoke);
      at = upTo;
    }
    for (; next < lightEnd && static_cast<size_t>(next + 2) * rowBytes <= at; ++next) light.Row(next);
  }
  for (; next < lightEnd; ++next) light.Row(next);
  if (f.streamSmoke) Form::Fence();
}
