// The program's own path, read from the system.
#pragma once

#include <windows.h>

#include "ixtarolo/shell/own_path.h"

// The program's own file, for the version; see ReadOwnPath.
extern wchar_t ownPath[kOwnPathSize];

// Fills ownPath from GetModuleFileNameW, whatever the command line says; only when that
// fails (or would cut the path) from argument 0 of the command line.
void ReadOwnPath();
// GetModuleFileNameW; tests put a failing reader here to reach the fallback.
using ModuleFileNameReader = DWORD(WINAPI*)(HMODULE module, LPWSTR path, DWORD size);
extern ModuleFileNameReader readModuleFileName;
