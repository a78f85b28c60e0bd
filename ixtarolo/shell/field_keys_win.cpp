#include "ixtarolo/shell/field_keys_win.h"
#include "ixtarolo/shell/calculation_win.h"
#include "ixtarolo/shell/calculator_state_win.h"
#include "ixtarolo/shell/dialog_layouts.h"

namespace {

WNDPROC PreviousProcOf(HWND window) {
  for (int i = 0; i < subclassCount; ++i) {
    if (subclassTable[i].window == window) return subclassTable[i].previous;
  }
  return DefWindowProcA;
}

bool IsEditControl(HWND window) {
  char name[16] = {};
  GetClassNameA(window, name, sizeof name);
  return lstrcmpiA(name, "Edit") == 0;
}

// Enter and Tab move like Tab does in a dialog, but step over the two group boxes.
void MoveFocus(HWND from) {
  bool backwards = GetAsyncKeyState(VK_SHIFT) != 0;
  HWND next = GetNextDlgTabItem(mainDialog, from, backwards);
  int id = GetDlgCtrlID(next);
  if (id == kPersonGroupId || id == kCompanyGroupId)
    next = GetNextDlgTabItem(mainDialog, next, backwards);
  SetFocus(next);
}

}  // namespace

LRESULT CALLBACK FieldKeyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC previous = PreviousProcOf(window);
  switch (message) {
    case WM_GETDLGCODE:
      // Every key comes here, so Enter never reaches the default button "C&alcular". The
      // control's own code stays beside it: the dialog manager finds a button's mnemonic
      // (Alt+A) only on a control that says it is a button. It is asked without the message,
      // so an edit control does not take itself for a dialog's and send Enter to the default
      // button on its own.
      return CallWindowProcA(previous, window, message, wParam, 0) | DLGC_WANTALLKEYS;
    case WM_SETFOCUS:
      if (GetDlgCtrlID(window) == kPersonRfcId) RecalculatePersonSilently();
      if (IsEditControl(window)) SendMessageA(window, EM_SETSEL, 0, -1);
      break;
    case WM_KEYDOWN:
      // Clears the "pressed since the last query" bit, so the WM_CHAR test sees only a
      // Shift key that is held down.
      GetAsyncKeyState(VK_SHIFT);
      break;
    case WM_CHAR:
      if (wParam == '\r' || wParam == '\t') {
        MoveFocus(window);
        return 0;
      }
      break;
  }
  return CallWindowProcA(previous, window, message, wParam, lParam);
}
