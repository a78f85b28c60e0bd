// The window that shows the animation: full-screen saver, preview child, or playing window.
#pragma once

#include <windows.h>

// Builds the window for startMode and runs it until it ends.
void RunMainWindow();

INT_PTR CALLBACK SaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PreviewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK PlayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

extern HANDLE animationThread;
