// Runs the real main dialog on a second thread, as the program does on its only thread,
// while the test thread drives it with real messages and keys and reads what it shows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing/wine_testing_win.h"
#include "ixtarolo/shell/about_box_win.h"
#include "ixtarolo/shell/field_keys_win.h"
#include "ixtarolo/shell/hyperlink_win.h"
#include "ixtarolo/shell/calculator_state_win.h"
#include "ixtarolo/shell/main_dialog_win.h"
#include "ixtarolo/shell/picture_win.h"
#include "ixtarolo/shell/dialog_layouts.h"

inline std::vector<std::wstring> openedAddresses;

inline void RecordAddress(HWND, const wchar_t* address) { openedAddresses.push_back(address); }

class CalculatorFixture : public testing::Test {
 protected:
  static DWORD WINAPI RunDialogThread(LPVOID) {
    RunMainDialog();
    return 0;
  }

  void SetUp() override {
    InitCalculatorState();
    openAddress = RecordAddress;
    openedAddresses.clear();
    uiThread_ = CreateThread(nullptr, 0, RunDialogThread, nullptr, 0, nullptr);
    ASSERT_NE(uiThread_, nullptr);
    about_ = WaitForTopWindow("#32770", "Acerca de Ixtarolo", GetCurrentProcessId(), 10000);
    ASSERT_NE(about_, nullptr) << "the About box did not open at start-up";
    main_ = GetWindow(about_, GW_OWNER);
    ASSERT_NE(main_, nullptr);
  }

  void TearDown() override {
    if (uiThread_ == nullptr) return;
    MessageBoxSeen box{};
    while (main_ != nullptr && WaitForMessageBox(main_, 0, &box)) PressDialogButton(box.window, IDOK, 3000);
    if (about_ != nullptr && IsWindow(about_)) PressDialogButton(about_, kCloseButtonId, 3000);
    if (main_ != nullptr && IsWindow(main_)) PostMessageA(main_, WM_COMMAND, kExitButtonId, 0);
    if (WaitForSingleObject(uiThread_, 10000) != WAIT_OBJECT_0) {
      ADD_FAILURE() << "the main dialog did not end";
      TerminateThread(uiThread_, 1);
    }
    CloseHandle(uiThread_);
    uiThread_ = nullptr;
  }

  // Closes the start-up About box and waits for the caret in the paternal surname.
  void CloseAboutBox() {
    ASSERT_TRUE(PressDialogButton(about_, kCloseButtonId, 5000));
    about_ = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return FocusedId() == kPaternalSurnameId; }))
        << "focus in " << FocusedId();
  }

  // The About box opens where an earlier test on this display may have left the pointer
  // resting on the link, and Wine may drop the motion of one warp: moves the pointer off the
  // link a pixel at a time, as a hand would, until the link shows its own font again and
  // holds no capture.
  bool PointerOffTheLink() {
    RECT box;
    GetWindowRect(about_, &box);
    HWND link = GetDlgItem(about_, kLinkId);
    const auto own = reinterpret_cast<LRESULT>(GetPropA(link, kOriginalFontProperty));
    int step = 0;
    return WaitUntil([&] {
      SetCursorPos(box.left + 20 + step++ % 2, box.bottom - 20);
      PumpMessagesFor(20);
      GUITHREADINFO info{};
      info.cbSize = sizeof info;
      GetGUIThreadInfo(GetWindowThreadProcessId(about_, nullptr), &info);
      return SendMessageA(link, WM_GETFONT, 0, 0) == own && info.hwndCapture == nullptr;
    });
  }

  HWND Item(int id) const { return GetDlgItem(main_, id); }
  int FocusedId() const { return GetDlgCtrlID(FocusOfThread(main_)); }
  std::string Text(int id) const { return ControlText(main_, id); }
  void SetText(int id, const char* text) { SetDlgItemTextA(main_, id, text != nullptr ? text : ""); }
  void FocusOn(int id) {
    SendMessageA(main_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id)), TRUE);
    ASSERT_TRUE(WaitUntil([&] { return FocusedId() == id; })) << "cannot focus " << id;
  }
  // A click on "C&alcular" reaches the dialog as this command.
  void Calculate() {
    PostMessageA(main_, WM_COMMAND, MAKEWPARAM(kCalculateButtonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Item(kCalculateButtonId)));
  }
  // Returns once the dialog thread has finished the message it is handling.
  void Settle() { SendMessageA(main_, WM_NULL, 0, 0); }

  HANDLE uiThread_ = nullptr;
  HWND about_ = nullptr;
  HWND main_ = nullptr;
};
