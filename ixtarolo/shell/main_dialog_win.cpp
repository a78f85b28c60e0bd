/*
 * Runs the calculator's main window from process start to exit. CalculatorMain first loads the
 * module handle, icon and own path into globals, which the dialog then uses; the dialog is built
 * from tables and runs until EndDialog. Its WM_INITDIALOG fills the lists, puts FieldKeyProc in
 * front of the fields and buttons, and opens the About box; after that, button clicks drive
 * everything.
 */
#include <cstring>

#include "common/dialog/dialog_template_win.h"
#include "ixtarolo/resources/resource.h"
#include "ixtarolo/shell/main_dialog_win.h"
#include "ixtarolo/engine/identifiers.h"
#include "ixtarolo/shell/calculator_state_win.h"
#include "ixtarolo/shell/about_box_win.h"
#include "ixtarolo/shell/calculation_win.h"
#include "ixtarolo/shell/field_keys_win.h"
#include "ixtarolo/shell/own_path_win.h"
#include "ixtarolo/shell/dialog_layouts.h"

namespace {

// Counted from zero, so the fourteenth row of StateTable; reordering that table changes which
// state is preselected.
constexpr int kInitialStateRow = 13;  // Jalisco

// With the table full the control is left unhooked: FieldKeyProc finds the earlier procedure only
// through its entry there.
void Hook(HWND control) {
  if (control == nullptr || subclassCount == kSubclassTableSize) return;
  auto previous = reinterpret_cast<WNDPROC>(
      SetWindowLongA(control, GWL_WNDPROC, reinterpret_cast<LONG>(FieldKeyProc)));
  subclassTable[subclassCount++] = SubclassEntry{control, previous};
}

// Windows hides the mnemonic underlines until Alt is pressed in a window; press it twice
// so they show from the start and no menu selection is left behind.
void ShowMnemonics() {
  BYTE scan = static_cast<BYTE>(MapVirtualKeyA(VK_MENU, 0));
  for (int press = 0; press < 2; ++press) {
    keybd_event(VK_MENU, scan, 0, 0);
    keybd_event(VK_MENU, scan, KEYEVENTF_KEYUP, 0);
  }
}

void InitMainDialog(HWND window, LPARAM initParam) {
  mainDialog = window;
  // Two steps: initParam is the address of RunMainDialog's pointer variable, and the icon handle
  // lies at the start of the block.
  void* iconBlock = *reinterpret_cast<void**>(initParam);
  HICON icon = iconBlock != nullptr ? *static_cast<HICON*>(iconBlock) : nullptr;
  SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));

  stateCombo = GetDlgItem(window, kStateListId);
  sexCombo = GetDlgItem(window, kSexListId);
  for (const StateRow& row : StateTable)
    SendMessageA(stateCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.displayName));
  SendMessageA(stateCombo, CB_SETCURSEL, kInitialStateRow, 0);
  for (const SexRow& row : SexTable)
    SendMessageA(sexCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.displayName));
  SendMessageA(sexCombo, CB_SETCURSEL, 0, 0);

  // Starts the table afresh, so a second run of the dialog keeps no entries for destroyed windows.
  subclassCount = 0;
  for (int id : HookedFieldTable) {
    HWND control = GetDlgItem(window, id);
    // This replaces the whole style instead of adding to it, so the constant must hold every bit
    // the fields need.
    SetWindowLongA(control, GWL_STYLE, static_cast<LONG>(kHookedFieldStyle));
    Hook(control);
  }
  for (int id : HookedButtonTable) Hook(GetDlgItem(window, id));

  SetFocus(GetDlgItem(window, kPaternalSurnameId));
  ShowMnemonics();
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
  // Shown here because a dialog normally appears only after WM_INITDIALOG returns, and the About
  // box opens before that.
  ShowWindow(window, SW_SHOW);
  ShowAboutBox(window, calcIcon);
}

}  // namespace

void InitCalculatorState() {
  calcInstance = GetModuleHandleA(nullptr);
  calcIcon = LoadIconA(calcInstance, MAKEINTRESOURCEA(IDI_CALCULATOR));
  ReadOwnPath();
}

INT_PTR RunMainDialog() {
  // The dialog reads the icon through a pointer to the variable that points to this block.
  void* iconBlock = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 32);
  // If the allocation failed, the pointer stays null and the dialog simply gets no icon.
  if (iconBlock != nullptr) *static_cast<HICON*>(iconBlock) = calcIcon;
  DialogTemplate dialog;
  NewDialogTemplate(dialog, kMainDialogBlockSize, kMainDialogHeader);
  for (const DialogItem& item : MainDialogTable) AddDialogItem(dialog, item);
  INT_PTR result = RunModalTemplate(calcInstance, dialog, nullptr, MainDialogProc,
                                    reinterpret_cast<LPARAM>(&iconBlock));
  if (iconBlock != nullptr) GlobalFree(iconBlock);
  return result;
}

void CalculatorMain() {
  InitCalculatorState();
  RunMainDialog();
  ExitProcess(0);
}

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitMainDialog(window, lParam);
      return 0;  // the focus stays where InitMainDialog put it
    case WM_COMMAND:
      // The whole wParam is compared, so only a notification code of 0 (a click) matches; other
      // codes sit in the high word.
      if (wParam == kAboutButtonId) ShowAboutBox(window, calcIcon);
      if (wParam == kCalculateButtonId) RunCalculation();
      if (wParam == kExitButtonId) EndDialog(window, 0);
      return 0;
    case WM_CLOSE:
      EndDialog(window, 0);
      return 0;
  }
  return 0;
}
