/*
 * Defines the shared globals, which start out null or zero.
 */
#include "ixtarolo/shell/calculator_state_win.h"

HINSTANCE calcInstance;
HICON calcIcon;
HWND mainDialog;
HWND stateCombo;
HWND sexCombo;
SubclassEntry subclassTable[kSubclassTableSize];
int subclassCount;
