// The plain forms: one spark, one block, one byte at a time, exactly as the rules read.
#include <cmath>
#include <cstring>

#include "zarerodi/engine/light_level.h"
#include "zarerodi/engine/pass_kernels.h"

namespace {

bool Always() { return true; }

void MoveSparksReference(Spark* sparks, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    sparks[i].x = sparks[i].x + sparks[i].vx;
    sparks[i].y = sparks[i].y + sparks[i].vy;
  }
}

// Speeds change before positions, so a spark moves by its new speed. With vy 4, drag 0.5 and
// gravity 1, vy becomes 3 and y grows by 3.
void MoveSparksInAirReference(Spark* sparks, int32_t count, float drag, float gravity) {
  for (int32_t i = 0; i < count; ++i) {
    Spark& spark = sparks[i];
    spark.vx = spark.vx * drag;
    spark.x = spark.x + spark.vx;
    const float slowed = spark.vy * drag;
    spark.vy = slowed + gravity;
    spark.y = spark.y + spark.vy;
  }
}

void PlotSparksReference(const Spark* sparks, int32_t count, uint32_t color, float minSpeed,
                         uint8_t* frame, int32_t width, int32_t firstRow, int32_t endRow) {
  const uint32_t rows = static_cast<uint32_t>(endRow - firstRow);
  for (int32_t i = count - 1; i >= 0; --i) {
    const Spark& spark = sparks[i];
    // Negated so that a NaN speed is hidden too. A spark at exactly minSpeed is also hidden, and
    // vy plays no part.
    if (!(std::fabs(spark.vx) > minSpeed)) continue;
    const uint32_t column = static_cast<uint32_t>(RoundToInt(spark.x));
    const uint32_t row = static_cast<uint32_t>(RoundToInt(spark.y));
    // Unsigned, so rows above firstRow (and negative ones) fail too.
    if (row - static_cast<uint32_t>(firstRow) >= rows || column >= static_cast<uint32_t>(width)) continue;
    uint8_t* pixel = frame + (static_cast<size_t>(row) * static_cast<uint32_t>(width) + column) * 3;
    pixel[0] = static_cast<uint8_t>(color);
    pixel[1] = static_cast<uint8_t>(color >> 8);
    pixel[2] = static_cast<uint8_t>(color >> 16);
  }
}

void PixelOffsetsReference(const Spark* sparks, int32_t count, float minSpeed, int32_t width,
                           int32_t height, uint32_t* offsets) {
  for (int32_t i = 0; i < count; ++i) {
    const Spark& spark = sparks[i];
    const uint32_t column = static_cast<uint32_t>(RoundToInt(spark.x));
    const uint32_t row = static_cast<uint32_t>(RoundToInt(spark.y));
    const bool shown = std::fabs(spark.vx) > minSpeed && row < static_cast<uint32_t>(height) &&
                       column < static_cast<uint32_t>(width);
    // Each spark keeps its slot, shown or hidden, so offsets[i] belongs to sparks[i]. In a frame
    // 100 wide, row 2 and column 5 give (200 + 5) * 3 = 615.
    offsets[i] = shown ? (row * static_cast<uint32_t>(width) + column) * 3 : kHiddenPixel;
  }
}

void PlotOffsetsReference(const uint32_t* offsets, int32_t count, uint32_t color, uint8_t* frame,
                          uint32_t firstByte, uint32_t endByte) {
  for (int32_t i = 0; i < count; ++i) {
    // An offset below firstByte wraps to a huge value and fails this one comparison. Only a
    // pixel's first byte is tested, so the range has to end on a pixel boundary to keep all three
    // written bytes inside.
    if (offsets[i] - firstByte >= endByte - firstByte) continue;
    uint8_t* pixel = frame + offsets[i];
    pixel[0] = static_cast<uint8_t>(color);
    pixel[1] = static_cast<uint8_t>(color >> 8);
    pixel[2] = static_cast<uint8_t>(color >> 16);
  }
}

// target row = source row + the light of its block row, saturated.
void LightRow(int32_t x, int32_t y, uint32_t radius, const uint8_t* source, uint8_t* target,
              int32_t width, int32_t row) {
  // Rows 6 and 7 both measure from row 6. A light below the row makes the difference wrap, but its
  // square still comes out right: 6 - 10 squared is 16 modulo 2^32.
  const uint32_t dy = static_cast<uint32_t>(row & ~1) - static_cast<uint32_t>(y);
  for (int32_t j = 0; j < width; j += 2) {
    const uint32_t dx = static_cast<uint32_t>(j) - static_cast<uint32_t>(x);
    const uint32_t v = BlockLevel(dy * dy + dx * dx, radius);
    // With an odd width the last block has only one column, and the second bound stops it at the
    // row's end.
    for (int32_t k = j * 3; k < (j + 2) * 3 && k < width * 3; ++k) {
      // Each byte depends only on the source byte at the same place, so source and target may be
      // the same row.
      const uint32_t sum = source[k] + v;
      target[k] = static_cast<uint8_t>(sum > 255 ? 255 : sum);
    }
  }
}

// All the smoke first, then the light: the rows lit are not read by this call's smoke.
void LightAndSmokeReference(const LightAndSmokeFrame& f, int32_t smokeFirst, int32_t smokeEnd,
                            int32_t lightFirst, int32_t lightEnd, uint8_t*) {
  const size_t rowBytes = static_cast<size_t>(f.width) * 3;
  if (smokeEnd > smokeFirst) {
    const size_t at = static_cast<size_t>(smokeFirst) * rowBytes;
    SmokeFilterReference(f.smoked + at, f.drawn + at,
                         static_cast<size_t>(smokeEnd - smokeFirst) * rowBytes, rowBytes, f.fade);
  }
  const uint32_t radius = static_cast<uint32_t>(f.intensity) >> 1;
  for (int32_t row = lightFirst; row < lightEnd; ++row) {
    const size_t at = static_cast<size_t>(row) * rowBytes;
    LightRow(f.lightX, f.lightY, radius, (f.lightOnSmoke ? f.smoked : f.drawn) + at, f.drawn + at,
             f.width, row);
  }
}

}  // namespace

void AddLightReference(int32_t x, int32_t y, int32_t intensity, const uint8_t* source,
                       uint8_t* target, int32_t width, int32_t height) {
  const uint32_t radius = static_cast<uint32_t>(intensity) >> 1;
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  for (int32_t row = 0; row < height; ++row) {
    const size_t at = static_cast<size_t>(row) * rowBytes;
    LightRow(x, y, radius, source + at, target + at, width, row);
  }
}

void SmokeFilterReference(uint8_t* dest, const uint8_t* src, size_t bytes, size_t rowBytes,
                          int32_t fade) {
  const ptrdiff_t row = static_cast<ptrdiff_t>(rowBytes);
  for (ptrdiff_t b = 0; b < static_cast<ptrdiff_t>(bytes); ++b) {
    // The same channel of the left, right, upper and lower pixels, without the pixel itself. At a
    // row's edge, b - 3 or b + 3 reaches into the neighbouring row. src needs a readable row
    // before and after the range, and dest must not overlap it, or filtered bytes would feed later
    // ones.
    const int32_t taps = src[b - 3] + src[b + 3] + src[b - row] + src[b + row];
    // Neighbours 10, 20, 30 and 41 sum to 101, which gives 25, and a fade of 1 leaves 24. Signed,
    // so a result below 0 can be seen and clamped.
    const int32_t value = (taps >> 2) - fade;
    dest[b] = static_cast<uint8_t>(value < 0 ? 0 : value);
  }
}

// The SSE2 forms hand their last zero to three sparks or offsets to this table, so both must agree
// on which pixels are shown.
const PassKernels kReferenceKernels = {
    "reference",          Always, MoveSparksReference, MoveSparksInAirReference,
    PlotSparksReference,  PixelOffsetsReference, PlotOffsetsReference, LightAndSmokeReference,
};
