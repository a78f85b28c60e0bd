// The animation thread and the window handles it shares with the window side.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>

// Set by the window side before either thread starts.
extern HWND targetWindow;
// Held by the animation thread; back to null once it has released it.
extern std::atomic<HDC> windowDC;

// While set, the animation thread waits between two frames (the computer is asleep).
extern std::atomic<int32_t> pauseRequested;

// Draws frames into targetWindow until RequestStop; releases everything before it ends.
DWORD WINAPI AnimationThread(LPVOID unused);
