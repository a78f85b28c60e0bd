// The About boxes of the playing window and of the configuration dialog.
#pragma once

#include <windows.h>

void ShowPlayAbout(HWND owner);
void ShowConfigAbout(HWND owner, bool spanish);
