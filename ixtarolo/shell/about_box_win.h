// The About box.
#pragma once

#include <windows.h>

INT_PTR ShowAboutBox(HWND owner, HICON icon);
INT_PTR CALLBACK AboutProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Opens the maker's site, or the file that stands for it; tests put a recorder here so that
// no browser starts.
using AddressOpener = void (*)(HWND box, const wchar_t* address);
extern AddressOpener openAddress;
extern const char makerSiteAddress[];
