#include "common/dialog/dialog_template_win.h"
#include "common/version/version.h"
#include "ixtarolo/engine/identifiers.h"
#include "ixtarolo/resources/resource.h"
#include "ixtarolo/shell/about_texts.h"
#include "ixtarolo/shell/about_box_win.h"
#include "ixtarolo/shell/hyperlink_win.h"
#include "ixtarolo/shell/calculator_state_win.h"
#include "ixtarolo/shell/own_path_win.h"
#include "ixtarolo/shell/picture_win.h"
#include "ixtarolo/shell/dialog_layouts.h"

const char makerSiteAddress[] = IXZ_MAKER_SITE;

namespace {

HBITMAP aboutBitmap;

constexpr COLORREF kBlack = RGB(0, 0, 0);

struct AboutParams {
  HWND owner;
  HICON icon;
};

void OpenWithShell(HWND box, const wchar_t* address) {
  // The outcome is not looked at: without a browser the box simply stays as it is.
  ShellExecuteW(box, nullptr, address, nullptr, nullptr, SW_SHOWDEFAULT);
}

// A web site as it is; a file name (the README of a build without a site) beside our own file,
// wherever the programs were installed or unpacked. Wide, as the folder may be in any language.
void OpenMakerAddress(HWND box) {
  static wchar_t address[kOwnPathSize];
  if (IsWebAddress(makerSiteAddress)) {
    if (MultiByteToWideChar(CP_ACP, 0, makerSiteAddress, -1, address, kOwnPathSize) == 0) return;
  } else if (!PathBesideFile(reinterpret_cast<const char16_t*>(ownPath), makerSiteAddress,
                             reinterpret_cast<char16_t*>(address), kOwnPathSize)) {
    return;
  }
  openAddress(box, address);
}

// Reads the FileVersion of our own file and appends it to the box's title. Without such a
// value, whether the version data is missing or lacks that entry, the title stays as built.
// The wide calls take the path as Windows gave it, in any language and at any length.
void AppendVersionToBoxTitle(HWND box) {
  DWORD unused = 0;
  DWORD size = GetFileVersionInfoSizeW(ownPath, &unused);
  if (size == 0) return;
  void* data = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, size);
  if (data == nullptr) return;
  wchar_t* value = nullptr;
  UINT length = 0;
  char version[kFieldSize] = {};
  if (GetFileVersionInfoW(ownPath, 0, size, data) &&
      VerQueryValueW(data, L"\\\\StringFileInfo\\\\040904E4\\\\FileVersion",
                     reinterpret_cast<void**>(&value), &length) &&
      value != nullptr && length > 0 &&
      WideCharToMultiByte(CP_ACP, 0, value, -1, version, kFieldSize, nullptr, nullptr) > 0) {
    char title[kFieldSize] = {};
    GetWindowTextA(box, title, kFieldSize);
    AppendVersionToTitle(title, sizeof title, version);
    SetWindowTextA(box, title);
  }
  GlobalFree(data);
}

void InitAboutBox(HWND box, const AboutParams& params) {
  SendMessageA(box, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(params.icon));
  aboutBitmap = PictureFromResource(IDR_ABOUT_PICTURE);
  MakeHyperlink(box, kLinkId);
  AppendVersionToBoxTitle(box);
  RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

}  // namespace

AddressOpener openAddress = OpenWithShell;

INT_PTR ShowAboutBox(HWND owner, HICON icon) {
  char linkLabel[64];
  MakeLinkLabel(makerSiteAddress, linkLabel, sizeof linkLabel);
  DialogItem link = AboutBoxTable[0];
  link.text = linkLabel;
  DialogTemplate dialog;
  NewDialogTemplate(dialog, kAboutBoxBlockSize, kAboutBoxHeader);
  AddDialogItem(dialog, link);
  AddDialogItem(dialog, AboutBoxTable[1]);
  AboutParams params{owner, icon};
  RunModalTemplate(calcInstance, dialog, owner, AboutProc, reinterpret_cast<LPARAM>(&params));
  return 0;
}

INT_PTR CALLBACK AboutProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitAboutBox(window, *reinterpret_cast<const AboutParams*>(lParam));
      return 0;
    case WM_CTLCOLORSTATIC:
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      SetBkColor(reinterpret_cast<HDC>(wParam), kBlack);
      return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
    case WM_PAINT:
      PaintPicture(window, aboutBitmap, 88, 40, 607, 415);
      return 0;
    case WM_COMMAND:
      if (wParam == kCloseButtonId) EndDialog(window, 0);
      if (wParam == kLinkId) OpenMakerAddress(window);
      return 0;
    case WM_CLOSE:
      EndDialog(window, 0);
      return 0;
    case WM_DESTROY:
      if (aboutBitmap != nullptr) DeleteObject(aboutBitmap);
      aboutBitmap = nullptr;
      return 0;
  }
  return 0;
}
