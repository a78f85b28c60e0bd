// The About box.
#pragma once

#include <windows.h>

INT_PTR ShowAboutBox(HWND owner, HICON icon);
INT_PTR CALLBACK AboutProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Opens the maker's site; tests put a recorder here so that no browser starts.
using AddressOpener = void (*)(HWND box, const char* address);
extern AddressOpener openAddress;
extern const char makerSiteAddress[];
