/*
 * Turns a static control into a link by putting one window procedure in front of the dialog's, to
 * colour the text, and one in front of the control's, to underline it under the pointer and show a
 * hand. The earlier procedures and the two fonts hang on the windows as properties, which both
 * procedures read back. Clicks are not handled here: SS_NOTIFY makes the control report them to
 * its parent.
 */
#include "ixtarolo/shell/hyperlink_win.h"

const char kOriginalProcProperty[] = "_Hyperlink_Original_Proc_";
const char kOriginalFontProperty[] = "_Hyperlink_Original_Font_";
const char kUnderlineFontProperty[] = "_Hyperlink_Underline_Font_";

namespace {

constexpr COLORREF kLinkColour = 0x00C40000;  // red 0, green 0, blue 196

WNDPROC OriginalProcOf(HWND window) {
  return reinterpret_cast<WNDPROC>(GetPropA(window, kOriginalProcProperty));
}

// The link may be drawn without a background of its own (the About box's statics are), so
// its area is redrawn from the parent, background first: a dropped underline is erased too.
void SelectFont(HWND link, const char* property) {
  SendMessageA(link, WM_SETFONT, reinterpret_cast<WPARAM>(GetPropA(link, property)), FALSE);
  HWND parent = GetParent(link);
  RECT area;
  GetWindowRect(link, &area);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
  RedrawWindow(parent, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

}  // namespace

BOOL MakeHyperlink(HWND dialog, int id) {
  HWND link = GetDlgItem(dialog, id);
  // A second link on the same dialog must not hook the dialog twice.
  if (GetWindowLongA(dialog, GWL_WNDPROC) != reinterpret_cast<LONG>(HyperlinkParentProc)) {
    // Stored before the new procedure goes in, because HyperlinkParentProc looks it up for every
    // message.
    SetPropA(dialog, kOriginalProcProperty,
             reinterpret_cast<HANDLE>(GetWindowLongA(dialog, GWL_WNDPROC)));
    SetWindowLongA(dialog, GWL_WNDPROC, reinterpret_cast<LONG>(HyperlinkParentProc));
  }
  SetWindowLongA(link, GWL_STYLE, GetWindowLongA(link, GWL_STYLE) | SS_NOTIFY);
  SetPropA(link, kOriginalProcProperty, reinterpret_cast<HANDLE>(GetWindowLongA(link, GWL_WNDPROC)));
  SetWindowLongA(link, GWL_WNDPROC, reinterpret_cast<LONG>(HyperlinkProc));

  auto font = reinterpret_cast<HFONT>(SendMessageA(link, WM_GETFONT, 0, 0));
  SetPropA(link, kOriginalFontProperty, font);
  LOGFONTA description{};
  // A control without a font of its own answers null; the default GUI font is then the one
  // underlined.
  if (font == nullptr || GetObjectA(font, sizeof description, &description) == 0)
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof description, &description);
  description.lfUnderline = 1;
  // This font is made here, so WM_DESTROY deletes it; the original font is only put back.
  SetPropA(link, kUnderlineFontProperty, CreateFontIndirectA(&description));
  return TRUE;
}

LRESULT CALLBACK HyperlinkParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC previous = OriginalProcOf(window);
  // For this message lParam is the control; the property tells links from the dialog's other
  // statics.
  if (message == WM_CTLCOLORSTATIC &&
      GetPropA(reinterpret_cast<HWND>(lParam), kOriginalProcProperty) != nullptr) {
    // The earlier procedure goes first, so that its text colour is replaced and its background
    // brush kept.
    LRESULT brush = CallWindowProcA(previous, window, message, wParam, lParam);
    SetTextColor(reinterpret_cast<HDC>(wParam), kLinkColour);
    return brush;
  }
  if (message == WM_DESTROY) {
    SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG>(previous));
    RemovePropA(window, kOriginalProcProperty);
  }
  return CallWindowProcA(previous, window, message, wParam, lParam);
}

LRESULT CALLBACK HyperlinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC previous = OriginalProcOf(window);
  switch (message) {
    case WM_MOUSEMOVE:
      // Holding the capture doubles as the mark that the pointer is inside, so the font changes
      // only on entering and leaving.
      if (GetCapture() != window) {
        // The pointer has just come in: underline and follow it until it leaves.
        SelectFont(window, kUnderlineFontProperty);
        SetCapture(window);
      } else {
        RECT area;
        GetWindowRect(window, &area);
        // Under capture the pointer can be left of or above the control: 0xFFFB must read as -5,
        // not 65531.
        POINT pointer{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(window, &pointer);
        if (!PtInRect(&area, pointer)) {
          SelectFont(window, kOriginalFontProperty);
          ReleaseCapture();
        }
      }
      break;
    case WM_SETCURSOR: {
      HCURSOR hand = LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));  // IDC_HAND
      SetCursor(hand != nullptr ? hand : LoadCursorA(nullptr, IDC_ARROW));
      return TRUE;
    }
    case WM_DESTROY: {
      // The local copy of the earlier procedure outlives the property, so the last call below
      // still reaches it.
      SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG>(previous));
      RemovePropA(window, kOriginalProcProperty);
      // The control gets its first font back before the underlined one is deleted, so it never
      // holds a dead handle.
      SendMessageA(window, WM_SETFONT,
                   reinterpret_cast<WPARAM>(GetPropA(window, kOriginalFontProperty)), FALSE);
      RemovePropA(window, kOriginalFontProperty);
      DeleteObject(GetPropA(window, kUnderlineFontProperty));
      RemovePropA(window, kUnderlineFontProperty);
      break;
    }
  }
  return CallWindowProcA(previous, window, message, wParam, lParam);
}
