// The keys of the main dialog's fields.
#pragma once

#include <windows.h>

LRESULT CALLBACK FieldKeyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
