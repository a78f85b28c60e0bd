// The window that shows the animation: full-screen saver, preview child, or playing window.
#pragma once

#include <windows.h>

#include "zarerodi/engine/animation.h"

// Builds the window for startMode and runs it until it ends.
void RunMainWindow();

INT_PTR CALLBACK SaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PreviewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK PlayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Ends the saver: the animation thread is stopped before the dialog ends.
void EndSaver(HWND window);
// Flips an engine switch; in the playing window the menu item's check follows.
void ToggleMenuSwitch(Effect which, UINT menuId);
// Stops the animation between two frames while the computer sleeps; ending resumes it.
void PauseAnimation();

extern HANDLE animationThread;
