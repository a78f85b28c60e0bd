// Static controls turned into links.
#pragma once

#include <windows.h>

// Call it once per control, after its font is set: the underlined copy is made from that font.
BOOL MakeHyperlink(HWND dialog, int id);
LRESULT CALLBACK HyperlinkParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK HyperlinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
extern const char kOriginalProcProperty[];
extern const char kOriginalFontProperty[];
extern const char kUnderlineFontProperty[];
