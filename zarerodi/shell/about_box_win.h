// The About boxes of the playing window and of the configuration dialog.
#ifndef ZARERODI_SHELL_ABOUT_BOX_WIN_H
#define ZARERODI_SHELL_ABOUT_BOX_WIN_H

#include <windows.h>

void ShowPlayAbout(HWND owner);
void ShowConfigAbout(HWND owner, bool spanish);

#endif
