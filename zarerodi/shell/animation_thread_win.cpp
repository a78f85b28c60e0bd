#include "zarerodi/shell/animation_thread_win.h"

#include <float.h>
#include <xmmintrin.h>

#include "zarerodi/shell/frame_threads.h"
#include "zarerodi/shell/frame_threads_win.h"
#include "zarerodi/engine/animation.h"

HWND targetWindow = nullptr;
std::atomic<HDC> windowDC{nullptr};
std::atomic<int32_t> pauseRequested{0};

namespace {

// Started at the first frame larger than one 4K screen, ended with this thread.
FrameWorkers frameWorkers;

int32_t ProcessorCount() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return static_cast<int32_t>(info.dwNumberOfProcessors);
}

void* HeapBlock(size_t bytes, void*) {
  // No HEAP_GENERATE_EXCEPTIONS: a block that cannot be had ends the animation, not the process.
  return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, bytes);
}

void FreeHeapBlock(void* block, void*) {
  if (block != nullptr) HeapFree(GetProcessHeap(), 0, block);
}

// The frame shows whole groups of 4 columns and at most the rows the engine allows: the rest
// of the client area is painted black, never left with the dialog's grey or an old picture.
void PaintBeyondFrame(HDC dc, int shownWidth, int shownHeight) {
  RECT client;
  if (!GetClientRect(targetWindow, &client)) return;
  const int besideRows = shownHeight < client.bottom ? shownHeight : client.bottom;
  if (client.right > shownWidth && besideRows > 0)
    PatBlt(dc, shownWidth, 0, client.right - shownWidth, besideRows, BLACKNESS);
  if (client.bottom > shownHeight)
    PatBlt(dc, 0, shownHeight, client.right, client.bottom - shownHeight, BLACKNESS);
}

void ShowFrame(const FrameView& frame, void* context) {
  HDC dc = static_cast<HDC>(context);
  BITMAPINFO info = {};
  static_assert(sizeof(FrameHeader) == sizeof(BITMAPINFOHEADER), "same header layout");
  memcpy(&info.bmiHeader, &frame.header, sizeof info.bmiHeader);
  SetDIBitsToDevice(dc, 0, 0, frame.width - kHiddenColumns, frame.height, kHiddenColumns, 0, 0,
                    frame.height, frame.pixels, &info, DIB_RGB_COLORS);
  // Before the first resize the header is empty and nothing was shown.
  const bool shown = frame.header.biWidth != 0;
  PaintBeyondFrame(dc, shown ? frame.width - kHiddenColumns : 0, shown ? frame.height : 0);
  // Wine puts a worker thread's drawing on the screen only while this process handles
  // messages; looking at the queue is enough and takes nothing out of it.
  MSG message;
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
}

void Pause(void*) {
  Sleep(5);
  // Waiting here, between frames, the thread holds no lock of the system's that the window
  // thread could need; a thread suspended at any point might.
  while (pauseRequested.load(std::memory_order_relaxed) != 0 && !StopRequested()) Sleep(20);
}

// Round to nearest with every exception masked; x87 code, if any, rounds to single precision.
void SetFloatingPoint() {
  _mm_setcsr(_MM_MASK_MASK | _MM_ROUND_NEAREST);
  _control87(_RC_NEAR | _PC_24 | _MCW_EM, _MCW_RC | _MCW_PC | _MCW_EM);
}

}  // namespace

DWORD WINAPI AnimationThread(LPVOID) {
  HWND window = targetWindow;
  HDC dc = GetDC(window);
  windowDC.store(dc, std::memory_order_relaxed);
  SetFloatingPoint();
  frameWorkers.threads = SaverFrameThreads(ProcessorCount());
  frameWorkers.platform = AnimationWorkerPlatform();
  if (StartAnimation(BlockAllocator{HeapBlock, FreeHeapBlock, nullptr})) {
    FrameHooks hooks = {ShowFrame, Pause, dc};
    hooks.workers = &frameWorkers;
    while (!RunFrame(hooks)) {
    }
    StopFrameWorkers(&frameWorkers);
    FinishAnimation();
  }
  if (ReleaseDC(window, dc) != 0) windowDC.store(nullptr, std::memory_order_relaxed);
  return 0;
}
