// Work rows of the fast light pass, carved from the caller's scratch bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "zarerodi/engine/cache_lines.h"
#include "zarerodi/engine/light_level.h"

// Room before and past a light row for the vectors that straddle its ends.
constexpr size_t kRowLightSlack = 64;

// The squared column distance of every 2 x 2 block column, one level byte per block column,
// then two rows of light bytes (for two block rows at once), each with slack on either side.
struct LightScratch {
  uint32_t* columnDistances;  // blockColumns + 8 entries
  uint8_t* levels;            // blockColumns + 8 entries
  uint8_t* rowLight;          // width * 3 bytes
  uint8_t* otherRowLight;     // width * 3 bytes
};

inline size_t LightColumnEntries(int32_t width) {
  return static_cast<size_t>((width + 1) / 2) + 8;
}

inline size_t LightRowStride(int32_t width) {
  return WholeCacheLines(static_cast<size_t>(width) * 3 + 2 * kRowLightSlack);
}

inline LightScratch CarveLightScratch(uint8_t* scratch, int32_t width) {
  LightScratch parts;
  parts.columnDistances = reinterpret_cast<uint32_t*>(scratch);
  parts.levels = scratch + LightColumnEntries(width) * sizeof(uint32_t);
  parts.rowLight = parts.levels + LightColumnEntries(width) + kRowLightSlack;
  parts.otherRowLight = parts.rowLight + LightRowStride(width);
  return parts;
}

// Block columns [first, last) that can be lit, and whether rows and columns outside the
// light's reach are dark for certain: true unless 32-bit squares could wrap over this frame.
// lastLit: the largest squared distance still lit (with exact only).
struct LightExtent {
  int32_t firstColumn;
  int32_t lastColumn;
  bool exact;
  uint32_t lastLit;
};

inline int64_t Square(int64_t v) { return v * v; }

struct BlockColumns {
  int32_t first, last;
};

// The block columns whose top-left pixel column lies in [low, high], within [0, blockColumns).
inline BlockColumns BlockColumnsBetween(int64_t low, int64_t high, int32_t blockColumns) {
  int64_t first = low <= 0 ? 0 : (low + 1) / 2;
  int64_t last = high < 0 ? 0 : high / 2 + 1;
  if (first > blockColumns) first = blockColumns;
  if (last > blockColumns) last = blockColumns;
  if (last < first) last = first;
  return BlockColumns{static_cast<int32_t>(first), static_cast<int32_t>(last)};
}

inline LightExtent FindLightExtent(int32_t x, int32_t y, uint32_t radius, int32_t width,
                                   int32_t height) {
  const int32_t blockColumns = (width + 1) / 2;
  const int64_t farX = x > width / 2 ? int64_t{x} : int64_t{width} - 1 - x;
  const int64_t farY = y > height / 2 ? int64_t{y} : int64_t{height} - 1 - y;
  const bool exact = radius > 0 && radius < 65536 && Square(farX) + Square(farY) < (int64_t{1} << 32);
  LightExtent extent{0, blockColumns, exact, 0};
  if (!exact) return extent;
  extent.lastLit = LastLitDistance(radius);
  const int64_t reach = SquareRootDown(extent.lastLit);
  const BlockColumns columns = BlockColumnsBetween(int64_t{x} - reach, int64_t{x} + reach, blockColumns);
  extent.firstColumn = columns.first;
  extent.lastColumn = columns.last;
  return extent;
}

// True when every block of block row i is dark (only meaningful with an exact extent).
inline bool RowIsDark(const LightExtent& extent, int32_t i, int32_t y) {
  return extent.exact && Square(int64_t{i} - y) > extent.lastLit;
}

// The block columns of block row i that can be lit: those within the light's reach along the
// row, for an exact extent; every column of the extent otherwise.
inline BlockColumns LitColumnsOfRow(const LightExtent& extent, int32_t x, uint32_t dySquared) {
  if (!extent.exact) return BlockColumns{extent.firstColumn, extent.lastColumn};
  const int64_t reach = SquareRootDown(extent.lastLit - dySquared);
  BlockColumns columns = BlockColumnsBetween(int64_t{x} - reach, int64_t{x} + reach, extent.lastColumn);
  if (columns.first < extent.firstColumn) columns.first = extent.firstColumn;
  if (columns.last < columns.first) columns.last = columns.first;
  return columns;
}

inline void FillColumnDistances(uint32_t* columnDistances, int32_t x, int32_t width) {
  const int32_t blockColumns = (width + 1) / 2;
  for (int32_t k = 0; k < blockColumns + 8; ++k) {
    const uint32_t dx = static_cast<uint32_t>(2 * k) - static_cast<uint32_t>(x);
    columnDistances[k] = dx * dx;
  }
}

// Writes the six bytes of level v for block column k (the last one may hang into the slack).
inline void PutBlockLight(uint8_t* rowLight, int32_t k, uint32_t v) {
  const uint32_t pattern = v * 0x01010101u;
  uint8_t* at = rowLight + static_cast<size_t>(k) * 6;
  std::memcpy(at, &pattern, 4);
  std::memcpy(at + 4, &pattern, 2);
}
