// Process-wide values of the calculator (one thread, no locking) and its entry points.
#pragma once

#include <windows.h>

#include "ixtarolo/engine/identifiers.h"
#include "ixtarolo/shell/own_path.h"

extern HINSTANCE calcInstance;
extern HICON calcIcon;
// The program's own file, for the version; see ReadOwnPath.
extern wchar_t ownPath[kOwnPathSize];
extern HWND mainDialog;
extern HWND stateCombo;
extern HWND sexCombo;

struct SubclassEntry {
  HWND window;
  WNDPROC previous;
};
constexpr int kSubclassTableSize = 17;
extern SubclassEntry subclassTable[kSubclassTableSize];
extern int subclassCount;

// Module, icon and own path: the start of CalculatorMain.
void InitCalculatorState();
// Builds the main dialog and runs it until "&Salir" or closing; returns its result.
INT_PTR RunMainDialog();
// The process entry: ends the process with exit code 0.
void CalculatorMain();

int ReadCommandArgument(int n, char* output);
// Fills ownPath from GetModuleFileNameW, whatever the command line says; only when that
// fails (or would cut the path) from argument 0 of the command line.
void ReadOwnPath();
// GetModuleFileNameW; tests put a failing reader here to reach the fallback.
using ModuleFileNameReader = DWORD(WINAPI*)(HMODULE module, LPWSTR path, DWORD size);
extern ModuleFileNameReader readModuleFileName;

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK FieldKeyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void ClearWorkBuffers();
void RunCalculation();
// The silent recalculation: fills 115 and 119 when the person is complete, shows nothing.
void RecalculatePersonSilently();

INT_PTR ShowAboutBox(HWND owner, HICON icon);
INT_PTR CALLBACK AboutProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Opens the maker's site, or the file that stands for it; tests put a recorder here so that
// no browser starts.
using AddressOpener = void (*)(HWND box, const wchar_t* address);
extern AddressOpener openAddress;
extern const char makerSiteAddress[];

BOOL MakeHyperlink(HWND dialog, int id);
LRESULT CALLBACK HyperlinkParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK HyperlinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
extern const char kOriginalProcProperty[];
extern const char kOriginalFontProperty[];
extern const char kUnderlineFontProperty[];

HBITMAP PictureFromResource(int id);
HBITMAP PictureFromMemory(const void* bytes, DWORD size);
HBITMAP BitmapFromPicture(struct IPicture* picture);
void PaintPicture(HWND window, int x, int y, int width, int height);
extern HBITMAP aboutBitmap;
