#include "zarerodi/engine/fps_thread_win.h"

#include "zarerodi/engine/animation_thread_win.h"
#include "zarerodi/engine/zarerodis_state.h"

namespace {
// The label names the show; the title must stay within 63 characters.
constexpr char kTitleFormat[] = "fps = %u   [Murdaso Launcher]";
}

DWORD WINAPI FpsThread(LPVOID) {
  for (;;) {
    Sleep(1000);
    char title[64];
    // Taking the count and clearing it in one step loses no frame finished in between.
    const unsigned frames = zarerodisState.frameCount.exchange(0, std::memory_order_relaxed);
    wsprintfA(title, kTitleFormat, frames);
    SetWindowTextA(targetWindow, title);
    if (zarerodisState.stopRequested.load(std::memory_order_relaxed) == 1) return 0;
  }
}
