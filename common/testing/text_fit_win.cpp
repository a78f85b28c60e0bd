#include "common/testing/text_fit_win.h"

#include <cstring>
#include <sstream>

#include "common/testing/wine_testing_win.h"

namespace {

enum class TextLayout { None, OneLine, Wrapped };

struct ControlRoom {
  TextLayout layout;
  int left;   // pixels the control keeps for itself at the left (a check box's square)
  int right;  // and at the right
  int top;    // above the text (a push button's edge)
  int bottom;
};

// The square of a check box or radio button and the gap before its text, as the button
// control draws them at the screen's DPI.
int CheckSquareWidth(HDC dc) { return MulDiv(13, GetDeviceCaps(dc, LOGPIXELSX), 96) + 4; }

ControlRoom RoomOfButton(LONG style, HDC dc, const TEXTMETRICA& metrics) {
  const bool multiline = (style & BS_MULTILINE) != 0;
  const TextLayout lines = multiline ? TextLayout::Wrapped : TextLayout::OneLine;
  switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
      // The raised edge and the focus rectangle inside it.
      return {lines, 3, 3, 2, 2};
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      if (style & BS_LEFTTEXT) return {lines, 0, CheckSquareWidth(dc), 0, 0};
      return {lines, CheckSquareWidth(dc), 0, 0, 0};
    case BS_GROUPBOX:
      // The caption sits in the top line, one character in from either side of the frame.
      return {TextLayout::OneLine, metrics.tmAveCharWidth, metrics.tmAveCharWidth, 0, 0};
    default:
      return {TextLayout::None, 0, 0, 0, 0};
  }
}

ControlRoom RoomOfStatic(LONG style) {
  switch (style & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT: return {TextLayout::Wrapped, 0, 0, 0, 0};
    case SS_LEFTNOWORDWRAP:
    case SS_SIMPLE: return {TextLayout::OneLine, 0, 0, 0, 0};
    default: return {TextLayout::None, 0, 0, 0, 0};  // icons, pictures, frames
  }
}

struct Survey {
  std::vector<TextMisfit>* misfits;
  HWND dialog;
};

void Measure(HWND control, Survey& survey) {
  const LONG style = GetWindowLongA(control, GWL_STYLE);
  if ((style & WS_VISIBLE) == 0) return;
  const std::string className = ClassNameOf(control);
  const std::string text = WindowText(control);
  if (text.empty()) return;

  HDC dc = GetDC(control);
  auto font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
  if (font == nullptr) font = reinterpret_cast<HFONT>(SendMessageA(survey.dialog, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);

  ControlRoom room = {TextLayout::None, 0, 0, 0, 0};
  if (_stricmp(className.c_str(), "Button") == 0) room = RoomOfButton(style, dc, metrics);
  if (_stricmp(className.c_str(), "Static") == 0) room = RoomOfStatic(style);

  if (room.layout != TextLayout::None) {
    RECT client;
    GetClientRect(control, &client);
    const SIZE available = {client.right - room.left - room.right,
                            client.bottom - room.top - room.bottom};
    // DrawText with DT_CALCRECT measures as the control draws: "&" marks a mnemonic unless
    // the static says otherwise, and a wrapped text breaks between words.
    UINT format = DT_CALCRECT | DT_LEFT | DT_EXPANDTABS;
    if (className == "Static" && (style & SS_NOPREFIX)) format |= DT_NOPREFIX;
    format |= room.layout == TextLayout::Wrapped ? DT_WORDBREAK : DT_SINGLELINE;
    RECT extent = {0, 0, room.layout == TextLayout::Wrapped ? available.cx : 0, 0};
    DrawTextA(dc, text.c_str(), -1, &extent, format);
    const SIZE needed = {extent.right - extent.left, extent.bottom - extent.top};
    if (needed.cx > available.cx || needed.cy > available.cy) {
      survey.misfits->push_back({GetDlgCtrlID(control), className, text, needed, available});
    }
  }

  if (oldFont != nullptr) SelectObject(dc, oldFont);
  ReleaseDC(control, dc);
}

BOOL CALLBACK MeasureChild(HWND child, LPARAM lParam) {
  auto& survey = *reinterpret_cast<Survey*>(lParam);
  // Only the dialog's own controls: a combo box's edit or list is not a label.
  if (GetParent(child) == survey.dialog) Measure(child, survey);
  return TRUE;
}

}  // namespace

std::vector<TextMisfit> FindTextMisfits(HWND dialog) {
  std::vector<TextMisfit> misfits;
  Survey survey = {&misfits, dialog};
  EnumChildWindows(dialog, MeasureChild, reinterpret_cast<LPARAM>(&survey));
  return misfits;
}

std::string DescribeMisfits(const std::vector<TextMisfit>& misfits) {
  std::ostringstream out;
  for (const TextMisfit& m : misfits) {
    out << m.className << " " << m.id << " \"" << m.text << "\" needs " << m.needed.cx << "x"
        << m.needed.cy << " pixels, has " << m.available.cx << "x" << m.available.cy << "\n";
  }
  return out.str();
}
