// The main dialog and the process entry.
#pragma once

#include <windows.h>

// Module, icon and own path: the start of CalculatorMain.
void InitCalculatorState();
// Builds the main dialog and runs it until "&Salir" or closing; returns its result.
INT_PTR RunMainDialog();
// The process entry: ends the process with exit code 0.
void CalculatorMain();

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
