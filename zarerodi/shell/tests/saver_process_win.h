// Starting the real zarerodi.scr from a test and finding what it shows.
#pragma once

#include <windows.h>

#include <string>

#include "common/testing/wine_testing_win.h"

// zarerodi.scr beside this test program.
std::string SaverPath();
// Starts zarerodi.scr with these arguments behind its quoted path.
bool StartSaver(const std::string& arguments, RunningProcess* running);
// A visible top-level window of the process, with this title prefix (null: any title).
HWND WaitForSaverWindow(const RunningProcess& running, const char* titlePrefix, DWORD timeoutMs);
// Waits for the process to end; its exit code, or -1 when it had to be killed.
long EndOfProcess(RunningProcess& running, DWORD timeoutMs);
// The message box shown by the process (any owner), read.
bool WaitForProcessBox(const RunningProcess& running, DWORD timeoutMs, MessageBoxSeen* seen);

// Moves the real pointer. Wine moves it only for a process with an active window, so a
// window of this process is brought to the front for the move.
void PlacePointer(int x, int y);

// True when the box shows an icon. Which system icon it is cannot be told from another
// process: icon handles are the process's own.
bool BoxHasIcon(HWND box);

// The settings key, removed with its values.
void DeleteSettingsKey();
bool ReadSettingValue(const char* name, DWORD* value);
void WriteSettingValue(const char* name, DWORD type, const void* data, DWORD size);
// True when the key holds no values at all.
bool SettingsKeyIsEmpty();
