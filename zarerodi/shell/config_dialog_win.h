// The configuration dialog: edits the seven settings, in English or Spanish.
#pragma once

#include <windows.h>

// Runs the dialog owned by hostWindow; 0 when it ends normally, -1 when it cannot be created.
INT_PTR RunConfigDialog(bool spanish);

INT_PTR CALLBACK ConfigProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
