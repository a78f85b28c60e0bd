#include "zarerodi/shell/fps_thread_win.h"

#include "zarerodi/shell/animation_thread_win.h"
#include "zarerodi/engine/animation.h"

namespace {
// The label names the show; the title must stay within 63 characters.
constexpr char kTitleFormat[] = "fps = %u   [Murdaso Launcher]";
}

DWORD WINAPI FpsThread(LPVOID) {
  for (;;) {
    Sleep(1000);
    char title[64];
    wsprintfA(title, kTitleFormat, static_cast<unsigned>(TakeFrameCount()));
    SetWindowTextA(targetWindow, title);
    if (StopRequested()) return 0;
  }
}
