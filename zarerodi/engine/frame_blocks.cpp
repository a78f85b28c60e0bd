#include "zarerodi/engine/frame_blocks.h"

#include <atomic>
#include <cstring>

#include "zarerodi/engine/cache_lines.h"
#include "zarerodi/engine/frame_workers.h"
#include "zarerodi/engine/pass_kernels.h"

namespace {

constexpr int32_t kMaxRowBytes = (kMaxClientWidth + kHiddenColumns) * 3;
// The largest frame, hidden columns included: headroom never takes the blocks past it.
constexpr int64_t kMaxFramePixels = kMaxClientPixels + int64_t{kHiddenColumns} * kMaxClientHeight;

int32_t Larger(int32_t a, int32_t b) { return a > b ? a : b; }

// A window dragged larger grows a little every frame: leave room to spare, so the blocks
// are taken again only a few times.
int32_t WithHeadroom(int32_t needed, int32_t old, int32_t most) {
  if (needed <= old) return old;
  const int32_t roomy = old + old / 2;
  const int32_t wanted = Larger(needed, roomy);
  return wanted < most ? wanted : Larger(needed, most);
}

void Release(uint8_t* block) {
  if (block) zarerodisState.allocator.release(block, zarerodisState.allocator.context);
}

// The processor matches a load against earlier stores by the low 12 bits of their addresses
// first: were the two frames the same distance into their pages, each smoke store into one
// would hold up the next loads from the other. The draw frame starts half a page from the
// show frame, whatever addresses the allocator gives; the swap each frame keeps that.
constexpr uintptr_t kPage = 4096;

uint8_t* HalfAPageFrom(uint8_t* earliest, const uint8_t* other) {
  const uintptr_t wanted = (reinterpret_cast<uintptr_t>(other) + kPage / 2) % kPage;
  const uintptr_t at = reinterpret_cast<uintptr_t>(earliest) % kPage;
  return earliest + (wanted + kPage - at) % kPage;
}

uint8_t* Allocate(size_t bytes) {
  const BlockAllocator& a = zarerodisState.allocator;
  return a.allocate ? static_cast<uint8_t*>(a.allocate(bytes, a.context)) : nullptr;
}

}  // namespace

size_t BandScratchBytes(int32_t rowBytesCapacity) {
  // Whole cache lines, so that no two bands write into one.
  return WholeCacheLines(LightScratchBytes(rowBytesCapacity / 3 + 1));
}

bool GrowFrameBlocks(int32_t rowBytes, int32_t rows) {
  ZarerodisState& s = zarerodisState;
  FrameBlocks& old = s.blocks;
  if (old.drawBlock && rowBytes <= old.rowBytesCapacity && rows <= old.rowsCapacity) return true;
  if (rowBytes == old.refusedRowBytes && rows == old.refusedRows) return false;

  FrameBlocks grown = old;
  grown.rowBytesCapacity = WithHeadroom(Larger(rowBytes, 3), old.rowBytesCapacity, kMaxRowBytes);
  grown.rowsCapacity = WithHeadroom(Larger(rows, 1), old.rowsCapacity, kMaxClientHeight);
  if (int64_t{grown.rowBytesCapacity / 3} * grown.rowsCapacity > kMaxFramePixels) {
    // Room to spare would pass the largest frame: take just what this frame needs.
    grown.rowBytesCapacity = Larger(rowBytes, 3);
    grown.rowsCapacity = Larger(rows, 1);
  }
  const size_t margin = static_cast<size_t>(grown.rowBytesCapacity);
  const size_t blockBytes = margin * (static_cast<size_t>(grown.rowsCapacity) + 2);
  grown.drawBlock = Allocate(blockBytes + kPage);
  grown.showBlock = Allocate(blockBytes + kCacheLine);
  grown.scratchBlock = Allocate(BandScratchBytes(grown.rowBytesCapacity) * kMaxFrameThreads);
  if (!grown.drawBlock || !grown.showBlock || !grown.scratchBlock) {
    Release(grown.drawBlock);
    Release(grown.showBlock);
    Release(grown.scratchBlock);
    old.refusedRowBytes = rowBytes;
    old.refusedRows = rows;
    return false;
  }

  // The show frame starts on a cache line, whatever the allocator's alignment: rows of 4K and
  // wider screens then start on one too, and no vector of the smoke or the light straddles
  // two lines (a frame 32 bytes off a line ran a third slower). The draw frame, half a page
  // from it, is then on a line as well.
  uint8_t* const showBuffer = OnACacheLine<uint8_t>(grown.showBlock + margin);
  uint8_t* const drawBuffer = HalfAPageFrom(grown.drawBlock + margin, showBuffer);
  if (old.drawBlock) {
    // Keep both pictures: the smoke fades what the new row length makes of them. Blocks
    // without headroom may hold fewer rows than the old ones.
    const size_t oldBytes =
        static_cast<size_t>(old.rowBytesCapacity) * static_cast<size_t>(old.rowsCapacity);
    const size_t newBytes = margin * static_cast<size_t>(grown.rowsCapacity);
    const size_t keptBytes = oldBytes < newBytes ? oldBytes : newBytes;
    std::memcpy(drawBuffer, s.drawBuffer, keptBytes);
    std::memcpy(showBuffer, s.showBuffer, keptBytes);
  }
  // ResetShow may run while this thread is suspended anywhere in here: publish the new
  // buffers before the larger capacity, and free the old blocks only after both.
  const FrameBlocks retired = old;
  s.drawBuffer = drawBuffer;
  s.showBuffer = showBuffer;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  grown.refusedRowBytes = 0;
  grown.refusedRows = 0;
  s.blocks = grown;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  Release(retired.drawBlock);
  Release(retired.showBlock);
  Release(retired.scratchBlock);
  return true;
}

void ReleaseFrameBlocks() {
  ZarerodisState& s = zarerodisState;
  Release(s.blocks.drawBlock);
  Release(s.blocks.showBlock);
  Release(s.blocks.scratchBlock);
  s.blocks = FrameBlocks{};
  s.drawBuffer = nullptr;
  s.showBuffer = nullptr;
}
