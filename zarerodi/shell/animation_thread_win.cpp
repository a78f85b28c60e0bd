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

// The window DC the frames are drawn through, and the client size it was had at.
struct FramePainter {
  HWND window;
  HDC dc;
  RECT client;
};

// After a resize, Wine can leave a DC that was had before it clipped to the old client area
// for good, so that the grown part keeps whatever was last drawn there. A DC had after the
// size changed clips to the new area: take one at every change of size.
void FollowClientSize(FramePainter* painter) {
  RECT client;
  if (!GetClientRect(painter->window, &client) || EqualRect(&client, &painter->client)) return;
  HDC fresh = GetDC(painter->window);
  if (fresh == nullptr) return;
  windowDC.store(fresh, std::memory_order_relaxed);
  ReleaseDC(painter->window, painter->dc);
  painter->dc = fresh;
  painter->client = client;
}

// The frame shows whole groups of 4 columns and at most the rows the engine allows: the rest
// of the client area is painted black, never left with the dialog's grey or an old picture.
void PaintBeyondFrame(const FramePainter& painter, int shownWidth, int shownHeight) {
  const RECT& client = painter.client;
  const int besideRows = shownHeight < client.bottom ? shownHeight : client.bottom;
  if (client.right > shownWidth && besideRows > 0)
    PatBlt(painter.dc, shownWidth, 0, client.right - shownWidth, besideRows, BLACKNESS);
  if (client.bottom > shownHeight)
    PatBlt(painter.dc, 0, shownHeight, client.right, client.bottom - shownHeight, BLACKNESS);
}

void ShowFrame(const FrameView& frame, void* context) {
  FramePainter* painter = static_cast<FramePainter*>(context);
  FollowClientSize(painter);
  BITMAPINFO info = {};
  static_assert(sizeof(FrameHeader) == sizeof(BITMAPINFOHEADER), "same header layout");
  memcpy(&info.bmiHeader, &frame.header, sizeof info.bmiHeader);
  SetDIBitsToDevice(painter->dc, 0, 0, frame.width - kHiddenColumns, frame.height,
                    kHiddenColumns, 0, 0, frame.height, frame.pixels, &info, DIB_RGB_COLORS);
  // Before the first resize the header is empty and nothing was shown.
  const bool shown = frame.header.biWidth != 0;
  PaintBeyondFrame(*painter, shown ? frame.width - kHiddenColumns : 0, shown ? frame.height : 0);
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
  FramePainter painter = {targetWindow, GetDC(targetWindow), {}};
  GetClientRect(painter.window, &painter.client);
  windowDC.store(painter.dc, std::memory_order_relaxed);
  SetFloatingPoint();
  frameWorkers.threads = SaverFrameThreads(ProcessorCount());
  frameWorkers.platform = AnimationWorkerPlatform();
  if (StartAnimation(BlockAllocator{HeapBlock, FreeHeapBlock, nullptr})) {
    FrameHooks hooks = {ShowFrame, Pause, &painter};
    hooks.workers = &frameWorkers;
    while (!RunFrame(hooks)) {
    }
    StopFrameWorkers(&frameWorkers);
    FinishAnimation();
  }
  if (ReleaseDC(painter.window, painter.dc) != 0)
    windowDC.store(nullptr, std::memory_order_relaxed);
  return 0;
}
