// The one shared record of the fireworks animation, and the shell and spark records.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// Colours are 0x00RRGGBB; a pixel receives blue, green, red in that order.
constexpr uint32_t ShellColors[] = {
    0x00E0A0FF, 0x00F08030, 0x00E6C080, 0x0040B070, 0x00AAD580,
};
constexpr int32_t kShellColorCount = 5;

// The configuration dialog's ranges; values stored by other means are brought into them.
constexpr uint32_t kMinShells = 1, kMaxShells = 10;
constexpr uint32_t kMinSparks = 1, kMaxSparks = 10000;
constexpr uint32_t kMinPower = 1, kMaxPower = 10;
constexpr uint32_t kMinLife = 50, kMaxLife = 1000;

// Frames of up to this client size are supported, enough for a virtual screen of several
// monitors; larger sizes are cut to it. The area is bounded too (16384 x 4096 at most), so
// that both frame blocks still fit the address space of a 32-bit process.
constexpr int32_t kMaxClientWidth = 16384;
constexpr int32_t kMaxClientHeight = 16384;
constexpr int64_t kMaxClientPixels = int64_t{64} * 1024 * 1024;
// Frame columns 0 to 63 are never shown.
constexpr int32_t kHiddenColumns = 64;

// A monitor's rectangle in the frame's client pixels: 0,0 is the first column shown (frame
// column kHiddenColumns) of the top row.
struct MonitorArea {
  int32_t left;
  int32_t top;
  int32_t width;
  int32_t height;
};
constexpr int32_t kMaxMonitors = 16;

struct Spark {
  float x;
  float vx;
  float y;
  float vy;
};
static_assert(sizeof(Spark) == 16, "sparks are four packed floats");

// A shell record is this header directly followed by sparksPerShell sparks.
struct Shell {
  int32_t life;
  float drag;
};
static_assert(sizeof(Shell) == 8, "the sparks follow life and drag directly");

inline Spark* ShellSparks(Shell* shell) { return reinterpret_cast<Spark*>(shell + 1); }
inline const Spark* ShellSparks(const Shell* shell) {
  return reinterpret_cast<const Spark*>(shell + 1);
}
inline size_t ShellRecordBytes(int32_t sparksPerShell) {
  return sizeof(Shell) + sizeof(Spark) * static_cast<size_t>(sparksPerShell);
}

// Same layout as the Windows BITMAPINFOHEADER, so the window side can hand it to the blit.
struct FrameHeader {
  uint32_t biSize;
  int32_t biWidth;
  int32_t biHeight;
  uint16_t biPlanes;
  uint16_t biBitCount;
  uint32_t biCompression;
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  uint32_t biClrImportant;
};
static_assert(sizeof(FrameHeader) == 40, "BITMAPINFOHEADER is 40 bytes");

// Memory for the blocks comes from the platform (the process heap on Windows).
// allocate returns zero-filled memory or null; release takes what allocate returned.
struct BlockAllocator {
  void* (*allocate)(size_t bytes, void* context);
  void (*release)(void* block, void* context);
  void* context;
};

// The two pixel blocks and the light pass's work rows, sized for the largest frame so far.
struct FrameBlocks {
  uint8_t* drawBlock;
  uint8_t* showBlock;
  uint8_t* scratchBlock;
  int32_t rowBytesCapacity;  // also the margin before and after each frame
  int32_t rowsCapacity;
  int32_t refusedRowBytes;  // the last size memory was refused for, not asked again
  int32_t refusedRows;
};

// Clicks handed from the window thread to the animation thread (one writer, one reader).
constexpr uint32_t kPendingClickSlots = 16;
struct PendingClicks {
  std::atomic<int32_t> x[kPendingClickSlots];
  std::atomic<int32_t> y[kPendingClickSlots];
  std::atomic<uint32_t> written;
  std::atomic<uint32_t> taken;
};

// Every word another thread may write while the animation runs is atomic (relaxed order).
struct ZarerodisState {
  std::atomic<uint32_t> randomState;
  std::atomic<int32_t> frameWidth;
  std::atomic<int32_t> frameHeight;
  std::atomic<int32_t> lightX;
  std::atomic<int32_t> lightY;
  std::atomic<int32_t> lightIntensity;
  float lightDecay;
  float gravity;
  float minVisibleSpeed;
  std::atomic<int32_t> shellCount;
  std::atomic<int32_t> sparksPerShell;
  std::atomic<int32_t> maxPower;
  std::atomic<int32_t> maxLife;
  std::atomic<int32_t> stepsPerFrame;
  std::atomic<uint32_t> frameCount;
  std::atomic<int32_t> airOn;
  std::atomic<int32_t> farOn;
  std::atomic<int32_t> blurOn;
  std::atomic<int32_t> clickShell;
  std::atomic<int32_t> stopRequested;
  int32_t smokeFade;
  uint32_t colors[kShellColorCount];
  // Only width and height change; the rest keeps the values of a 24-bit top-down frame.
  std::atomic<int32_t> frameHeaderWidth;
  std::atomic<int32_t> frameHeaderHeight;
  // targetWindow and windowDC are platform handles and live on the window side.
  uint8_t* drawBuffer;
  uint8_t* showBuffer;
  Shell* shells;
  uint32_t* foundPixels;  // in the shells' block, after the records: the shared steps' two pixel sets

  // Owned by the animation thread from StartAnimation to FinishAnimation.
  FrameBlocks blocks;
  BlockAllocator allocator;
  int32_t shellsAllocated;  // shell records in the block (0 before the start)
  int32_t sparksAllocated;
  PendingClicks clicks;

  // The monitors the frame covers, set before the animation starts (SetMonitorLayout).
  int32_t monitorCount;
  MonitorArea monitors[kMaxMonitors];
};

extern ZarerodisState zarerodisState;

// Puts every field back to its initial value (start of a process; tests). Frees nothing.
void ResetZarerodisState();

// Millisecond tick count mixed into every random draw: GetTickCount on Windows,
// a fixed function in tests and in reproducible renders.
using TickSource = uint32_t (*)();
void SetTickSource(TickSource source);
uint32_t ReadTick();

inline Shell* ShellAt(int32_t index) {
  return reinterpret_cast<Shell*>(reinterpret_cast<uint8_t*>(zarerodisState.shells) +
                                  static_cast<size_t>(index) *
                                      ShellRecordBytes(zarerodisState.sparksAllocated));
}
