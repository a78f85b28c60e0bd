// The playing window's frame-rate title, once a second.
#ifndef ZARERODI_SHELL_FPS_THREAD_WIN_H
#define ZARERODI_SHELL_FPS_THREAD_WIN_H

#include <windows.h>

DWORD WINAPI FpsThread(LPVOID unused);

#endif
