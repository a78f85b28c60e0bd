// Process-wide values of the calculator (one thread, no locking) that its windows share.
#pragma once

#include <windows.h>

extern HINSTANCE calcInstance;
extern HICON calcIcon;
extern HWND mainDialog;
extern HWND stateCombo;
extern HWND sexCombo;

struct SubclassEntry {
  HWND window;
  WNDPROC previous;
};
constexpr int kSubclassTableSize = 17;
extern SubclassEntry subclassTable[kSubclassTableSize];
extern int subclassCount;
