// Runs templates through the real dialog manager (under Wine in CI) and reads back what
// Windows made of them.
#include "common/dialog/dialog_template_win.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The 3 must match the items added, or DialogTemplateComplete refuses the template. \xF3 is one
// ANSI byte that the title check expects back as U+00F3, so the ANSI code page must map it so, as
// Windows-1252 does.
constexpr DialogHeader kHeader{DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION, 3, 0, 0, 160, 80,
                               "Prueba \xF3", 8, "MS Sans Serif"};
// Ids run from 100 in array order, because ReadBackProc looks up item i as 100 + i. It also
// repeats the button's 8, 40, 60, 16, so change both together. The edit's null text is written as
// an empty title.
constexpr DialogItem kItems[] = {
    {100, kStaticClass, nullptr, "Persona F\xEDsica", 0, 8, 4, 100, 12, WS_CHILD | WS_VISIBLE},
    {101, kEditClass, nullptr, nullptr, 0, 8, 20, 100, 12,
     WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL},
    {102, kButtonClass, nullptr, "C&errar", 0, 8, 40, 60, 16,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
};

// Filled while the dialog exists, as its windows are gone once RunModalTemplate returns. Tests
// zero it first, so an initParam still 0 means WM_INITDIALOG never arrived.
struct Seen {
  std::wstring title;
  std::wstring staticText;
  std::string classes[3];
  LONG styles[3];
  RECT buttonRect;
  RECT buttonUnits;  // the button's dialog-unit rectangle mapped by the dialog's font
  LPARAM initParam;
};

INT_PTR CALLBACK ReadBackProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  // Only WM_INITDIALOG carries the caller's pointer in lParam; messages sent before it use lParam
  // for other things, so the check above must come first.
  Seen& seen = *reinterpret_cast<Seen*>(lParam);
  seen.initParam = lParam;
  wchar_t text[64] = {};
  GetWindowTextW(window, text, 64);
  seen.title = text;
  GetDlgItemTextW(window, 100, text, 64);
  seen.staticText = text;
  for (int i = 0; i < 3; ++i) {
    HWND item = GetDlgItem(window, 100 + i);
    char name[64] = {};
    GetClassNameA(item, name, 64);
    seen.classes[i] = name;
    seen.styles[i] = GetWindowLongA(item, GWL_STYLE);
  }
  GetWindowRect(GetDlgItem(window, 102), &seen.buttonRect);
  // From screen to client coordinates, treating the rectangle as its two corner points, so that it
  // compares with what MapDialogRect gives.
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&seen.buttonRect), 2);
  // Position and size are scaled each on its own, as MapDialogRect scales each field.
  seen.buttonUnits = RECT{8, 40, 60, 16};
  MapDialogRect(window, &seen.buttonUnits);
  // Ends the dialog without any user input; 42 becomes the result of RunModalTemplate.
  EndDialog(window, 42);
  return TRUE;
}

void Build(DialogTemplate& dialog, const DialogHeader& header, const DialogItem* items,
           int count) {
  // All three items of kItems end at byte 196, so 1024 leaves ample room. The block then belongs
  // to the template: RunModalTemplate frees it, or a test that bypasses that function does.
  NewDialogTemplate(dialog, 1024, header);
  for (int i = 0; i < count; ++i) AddDialogItem(dialog, items[i]);
}

TEST(RunModalTemplate, WindowsBuildsTheControlsWritten) {
  DialogTemplate dialog;
  Build(dialog, kHeader, kItems, 3);
  Seen seen{};
  INT_PTR result = RunModalTemplate(GetModuleHandleA(nullptr), dialog, nullptr, ReadBackProc,
                                    reinterpret_cast<LPARAM>(&seen));
  EXPECT_EQ(result, 42);
  EXPECT_EQ(dialog.block, nullptr);
  EXPECT_EQ(seen.initParam, reinterpret_cast<LPARAM>(&seen));
  EXPECT_EQ(seen.title, L"Prueba \u00F3");
  EXPECT_EQ(seen.staticText, L"Persona F\u00EDsica");
  EXPECT_STREQ(seen.classes[0].c_str(), "Static");
  EXPECT_STREQ(seen.classes[1].c_str(), "Edit");
  EXPECT_STREQ(seen.classes[2].c_str(), "Button");
  // The dialog manager turns an edit's WS_BORDER into the sunken WS_EX_CLIENTEDGE.
  for (int i = 0; i < 3; ++i) {
    LONG expected = static_cast<LONG>(kItems[i].style);
    if (i == 1) expected &= ~WS_BORDER;
    EXPECT_EQ(seen.styles[i], expected) << i;
  }
  EXPECT_EQ(seen.buttonRect.left, seen.buttonUnits.left);
  EXPECT_EQ(seen.buttonRect.top, seen.buttonUnits.top);
  // In buttonUnits, right and bottom hold the scaled width and height, not edges.
  EXPECT_EQ(seen.buttonRect.right - seen.buttonRect.left, seen.buttonUnits.right);
  EXPECT_EQ(seen.buttonRect.bottom - seen.buttonRect.top, seen.buttonUnits.bottom);
}

INT_PTR CALLBACK LeaveErrorProc(HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    EndDialog(window, 7);
    // Set after EndDialog, so that call cannot replace it.
    SetLastError(0x20001234);  // an application-defined code the dialog leaves behind
    return TRUE;
  }
  return FALSE;
}

TEST(RunModalTemplate, CallerSeesTheDialogsLastError) {
  // The same template through DialogBoxIndirectParamA directly tells what the dialog leaves.
  DialogTemplate direct;
  Build(direct, kHeader, kItems, 3);
  INT_PTR directResult = DialogBoxIndirectParamA(
      GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(direct.block), nullptr,
      LeaveErrorProc, 0);
  // Read before GlobalFree, as RunModalTemplate does, so both runs are measured at the same point.
  DWORD directError = GetLastError();
  GlobalFree(direct.block);

  DialogTemplate dialog;
  Build(dialog, kHeader, kItems, 3);
  // Cleared so that an error left by the direct run cannot pass for one from this run.
  SetLastError(0);
  INT_PTR result = RunModalTemplate(GetModuleHandleA(nullptr), dialog, nullptr, LeaveErrorProc, 0);
  EXPECT_EQ(result, directResult);
  // Compared with the direct run and not with 0x20001234, as closing the dialog may itself change
  // the last error.
  EXPECT_EQ(GetLastError(), directError);
}

// An unregistered class makes the dialog manager give up with -1, since the style has no
// DS_NOFAILCREATE. That -1 must be told apart from a refusal by RunModalTemplate, hence the
// comparison of error codes.
TEST(RunModalTemplate, FailureOfTheDialogPassedBack) {
  const DialogItem missing[] = {{100, 0, "IxzNoSuchClass", "x", 0, 1, 1, 10, 10,
                                 WS_CHILD | WS_VISIBLE}};
  DialogHeader header = kHeader;
  // With the count left at 3 the template would be refused before reaching the dialog manager.
  header.itemCount = 1;
  DialogTemplate direct;
  Build(direct, header, missing, 1);
  INT_PTR directResult = DialogBoxIndirectParamA(
      GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(direct.block), nullptr,
      LeaveErrorProc, 0);
  DWORD directError = GetLastError();
  GlobalFree(direct.block);
  ASSERT_EQ(directResult, -1);

  DialogTemplate dialog;
  Build(dialog, header, missing, 1);
  SetLastError(0);
  EXPECT_EQ(RunModalTemplate(GetModuleHandleA(nullptr), dialog, nullptr, LeaveErrorProc, 0), -1);
  EXPECT_EQ(GetLastError(), directError);
  EXPECT_EQ(dialog.block, nullptr);
}

// Each case breaks one condition: two of three items in a large block, or all three in 64 bytes.
// There the header alone overflows: fixed fields end at 22, the title at 40, the point size at 42,
// and the face name needs 28 more, up to 70.
struct RefusedCase {
  const char* name;
  int itemsAdded;
  size_t blockSize;
  DWORD error;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the case.
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }
// Templates that must never reach the dialog manager.
constexpr RefusedCase kRefused[] = {
    {"TooFewItems", 2, 1024, ERROR_INSUFFICIENT_BUFFER},
    {"BlockTooSmall", 3, 64, ERROR_INSUFFICIENT_BUFFER},
};

class RunModalTemplateRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(RunModalTemplateRefused, NoDialogAndBlockFreed) {
  const RefusedCase& c = GetParam();
  DialogTemplate dialog;
  NewDialogTemplate(dialog, c.blockSize, kHeader);
  for (int i = 0; i < c.itemsAdded; ++i) AddDialogItem(dialog, kItems[i]);
  Seen seen{};
  EXPECT_EQ(RunModalTemplate(GetModuleHandleA(nullptr), dialog, nullptr, ReadBackProc,
                             reinterpret_cast<LPARAM>(&seen)),
            -1);
  EXPECT_EQ(GetLastError(), c.error);
  // Still zero, so ReadBackProc never saw WM_INITDIALOG.
  EXPECT_EQ(seen.initParam, 0);
  EXPECT_EQ(dialog.block, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Templates, RunModalTemplateRefused, testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// A zeroed template has 0 of 0 items and no overflow, so DialogTemplateComplete would accept it;
// the check for a null block has to come first.
TEST(RunModalTemplate, MissingBlockReportsNoMemory) {
  DialogTemplate dialog{};
  EXPECT_EQ(RunModalTemplate(GetModuleHandleA(nullptr), dialog, nullptr, ReadBackProc, 0), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
}

}  // namespace
