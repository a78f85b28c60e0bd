// The playing window's frame-rate title, once a second.
#pragma once

#include <windows.h>

DWORD WINAPI FpsThread(LPVOID unused);
