// The process-wide start state of the screen saver, set once before any window exists.
#pragma once

#include <windows.h>

#include "zarerodi/shell/command_line.h"

extern HINSTANCE appInstance;
extern HICON appIcon;
extern int spanishUi;
extern StartMode startMode;
extern HWND hostWindow;
extern char argumentBuffer[kArgumentCapacity];

// Copies argument `index` of GetCommandLineA() into `buffer` and classifies it.
ArgumentResult GetCommandArgument(int index, char* buffer);

// The start question; the answer as MessageBoxA gives it.
int AskStartQuestion(bool spanish);

// Chooses the language, reads the command line, runs the chosen mode; returns the exit code.
int SaverMain();
