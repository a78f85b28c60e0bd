// The real About box under Wine: title with the version, ownership, the picture where it
// belongs, the link's colour, underline, cursor and click.
#include <olectl.h>

#include <string>

#include "common/dialog/dialog_template_win.h"
#include "common/version/version.h"
#include "ixtarolo/shell/about_texts.h"
#include "ixtarolo/shell/tests/calculator_fixture_win.h"

namespace {

constexpr char kTitleWithVersion[] = "Acerca de Ixtarolo Version: 1,2012,04,02";

// What the link opens: the build's web site, or for a build without one the file it names in
// this program's folder (the README the release puts beside the programs).
std::wstring ExpectedMakerAddress() {
  std::wstring name(IXZ_MAKER_SITE, IXZ_MAKER_SITE + sizeof IXZ_MAKER_SITE - 1);
  if (IsWebAddress(IXZ_MAKER_SITE)) return name;
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring folder(program);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1) + name;
}

// The tests start with the box already open in about_, over the main dialog main_. A test that
// closes the box sets about_ to null, so the stale handle is not kept.
class AboutBox : public CalculatorFixture {
 protected:
  HWND Link() const { return GetDlgItem(about_, kLinkId); }
  // The result is in screen coordinates, as SetCursorPos needs.
  POINT LinkCentre() const {
    RECT area;
    GetWindowRect(Link(), &area);
    return POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
  }
  // GetCapture reports only the calling thread's capture, so the capture is asked of the thread
  // that owns the box. The call fails unless cbSize is set; info then stays zeroed and the answer
  // is null.
  HWND CaptureOfBox() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(about_, nullptr), &info);
    return info.hwndCapture;
  }
  HFONT LinkFont() const { return reinterpret_cast<HFONT>(SendMessageA(Link(), WM_GETFONT, 0, 0)); }
};

TEST_F(AboutBox, OpensAtStartInFrontOfTheShownMainDialog) {
  EXPECT_EQ(WindowText(about_), kTitleWithVersion);
  EXPECT_EQ(GetWindow(about_, GW_OWNER), mainDialog);
  EXPECT_TRUE(IsWindowVisible(main_));
  EXPECT_FALSE(IsWindowEnabled(main_)) << "the main dialog must wait for the About box";
  LONG style = GetWindowLongA(about_, GWL_STYLE);
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION) << "created as an overlapped window";
  EXPECT_EQ(style & (WS_POPUP | WS_CHILD), 0);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(about_, WM_GETICON, ICON_BIG, 0)), calcIcon);
  EXPECT_EQ(ControlText(about_, kCloseButtonId), "Cerrar");
  char label[64];
  MakeLinkLabel(IXZ_MAKER_SITE, label, sizeof label);
  EXPECT_EQ(ControlText(about_, kLinkId), label);
  // A build nobody gave a site names the README, never a placeholder domain.
  EXPECT_EQ(std::string(label).find("example"), std::string::npos);
  ScreenCapture screen{};
  ASSERT_TRUE(CaptureScreenArea(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), &screen));
  WriteBmpFile(screen, ScreenshotPath("about-box-in-process"));
}

TEST_F(AboutBox, VersionAppendedOnceEachOpening) {
  CloseAboutBox();
  EXPECT_TRUE(IsWindowEnabled(main_));
  // Repeated openings would show a version text that is added to an already extended title.
  for (int opening = 0; opening < 3; ++opening) {
    PostMessageA(main_, WM_COMMAND, kAboutButtonId, 0);
    about_ = WaitForOwnedWindow(main_, "#32770", 5000);
    ASSERT_NE(about_, nullptr);
    EXPECT_EQ(WindowText(about_), kTitleWithVersion) << "opening " << opening;
    ASSERT_TRUE(PressDialogButton(about_, kCloseButtonId, 5000));
  }
  about_ = nullptr;
}

TEST_F(AboutBox, PictureDrawnAtItsPlaceAndSize) {
  ASSERT_TRUE(BringToFront(about_));
  RedrawWindow(about_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // The same picture, made the same way, tells what each pixel must be.
  HBITMAP picture = PictureFromResource(600);
  ASSERT_NE(picture, nullptr);
  BITMAP size{};
  GetObjectA(picture, sizeof size, &size);
  HDC screen = GetDC(nullptr);
  int dpiX = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  // The picture is 200 by 190 pixels at 96 dots per inch and grows with the resolution: at 120 the
  // width would be 200 * 120 / 96 = 250.
  EXPECT_EQ(size.bmWidth, MulDiv(200, dpiX, 96));
  EXPECT_EQ(size.bmHeight, MulDiv(190, dpiX, 96));
  ScreenCapture expected{};
  {
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.bmWidth;
    // A negative height asks for rows from the top down, so that row y here is row y of the
    // captured screen. At 32 bits a pixel, rows have no padding and fill the vector without gaps.
    info.bmiHeader.biHeight = -size.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    expected.width = size.bmWidth;
    expected.height = size.bmHeight;
    expected.pixels.resize(static_cast<size_t>(size.bmWidth) * size.bmHeight);
    GetDIBits(dc, picture, 0, size.bmHeight, expected.pixels.data(), &info, DIB_RGB_COLORS);
    // The top byte is not part of the colour and may differ between the two sources, so it is
    // cleared before comparing.
    for (uint32_t& pixel : expected.pixels) pixel &= 0x00FFFFFF;
    DeleteDC(dc);
  }
  DeleteObject(picture);
  // What the box painted reaches the screen a little later.
  ScreenCapture client{};
  int wrong = 0;
  WaitUntil([&] {
    if (!CaptureClientArea(about_, &client)) return false;
    // The count starts again at every attempt, so a capture taken before painting was complete
    // does not spoil a later one.
    wrong = 0;
    for (int y = 0; y < expected.height; ++y) {
      for (int x = 0; x < expected.width; ++x) {
        // Pixel (0, 0) of the picture belongs at client (88, 40), so each expected pixel is looked
        // up with that offset.
        wrong += PixelOf(client, 88 + x, 40 + y) != PixelOf(expected, x, y);
      }
    }
    return wrong == 0;
  });
  EXPECT_EQ(wrong, 0) << "pixels differ from the picture at client (88, 40)";
  // Just outside the picture is the box's own background.
  COLORREF background = PixelOf(client, 2, 2);
  // Columns 87 and 88 + width are the first ones outside the picture, so a shift or stretch by one
  // pixel shows there. Every seventh row is enough of a sample.
  for (int y = 40; y < 40 + expected.height; y += 7) {
    EXPECT_EQ(PixelOf(client, 87, y), background) << y;
    EXPECT_EQ(PixelOf(client, 88 + expected.width, y), background) << y;
  }
  for (int x = 88; x < 88 + expected.width; x += 7) {
    EXPECT_EQ(PixelOf(client, x, 39), background) << x;
    EXPECT_EQ(PixelOf(client, x, 40 + expected.height), background) << x;
  }
}

TEST_F(AboutBox, LinkInDarkBlue) {
  ASSERT_TRUE(BringToFront(about_));
  ASSERT_TRUE(WaitUntilPainted(about_));
  // What the box painted reaches the screen a little later.
  int blue = 0, other = 0;
  WaitUntil([&] {
    ScreenCapture link{};
    if (!CaptureClientArea(Link(), &link)) return false;
    blue = other = 0;
    COLORREF background = PixelOf(link, 0, 0);
    for (uint32_t pixel : link.pixels) {
      // Captured pixels hold red in the high byte and COLORREF holds it in the low byte, so the
      // parts are swapped: 0x0000C4 becomes 0xC40000, the link's blue.
      COLORREF colour = RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
      if (colour == RGB(0, 0, 196)) ++blue;
      // Dark pixels must lean to blue, smoothed edges included: no black text.
      else if (colour != background && GetRValue(colour) < 100 &&
               GetBValue(colour) - GetRValue(colour) < 60)
        ++other;
    }
    return blue > 20 && other == 0;
  });
  EXPECT_GT(blue, 20) << "no text in (0, 0, 196)";
  EXPECT_EQ(other, 0) << "dark pixels of another colour";
}

TEST_F(AboutBox, HoverUnderlinesAndShowsHand) {
  ASSERT_TRUE(BringToFront(about_));
  auto underline = reinterpret_cast<HFONT>(GetPropA(Link(), "_Hyperlink_Underline_Font_"));
  ASSERT_NE(underline, nullptr);
  LOGFONTA description{};
  GetObjectA(underline, sizeof description, &description);
  EXPECT_EQ(description.lfUnderline, 1);

  // Wine may still deliver the motion of an earlier warp after a move: the pointer keeps
  // moving by a pixel, as a hand does, so that the last motion is where it is meant to be.
  EXPECT_TRUE(PointerOffTheLink());
  HFONT original = LinkFont();
  EXPECT_NE(original, underline) << "underlined with the pointer off the link";
  EXPECT_EQ(reinterpret_cast<HFONT>(GetPropA(Link(), "_Hyperlink_Original_Font_")), original);

  POINT centre = LinkCentre();
  CURSORINFO cursor{};
  cursor.cbSize = sizeof cursor;
  const HCURSOR hand = LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));
  int step = 0;
  WaitUntil([&] {
    SetCursorPos(centre.x - step++ % 2, centre.y);
    PumpMessagesFor(20);
    GetCursorInfo(&cursor);
    return LinkFont() == underline && CaptureOfBox() == Link() && cursor.hCursor == hand;
  });
  EXPECT_EQ(LinkFont(), underline) << "not underlined on hover";
  EXPECT_EQ(CaptureOfBox(), Link());
  EXPECT_EQ(cursor.hCursor, hand) << "not the hand cursor";
  EXPECT_TRUE(WaitUntilPainted(about_));
  SaveScreenshot("about-box-link-hover");

  RECT area;
  GetWindowRect(about_, &area);
  WaitUntil([&] {
    SetCursorPos(area.left + 20 + step++ % 2, area.bottom - 20);
    PumpMessagesFor(20);
    return LinkFont() == original && CaptureOfBox() == nullptr;
  });
  EXPECT_EQ(LinkFont(), original) << "still underlined";
  EXPECT_EQ(CaptureOfBox(), nullptr);
}

TEST_F(AboutBox, ClickOpensTheSiteAndStaysOpen) {
  ASSERT_TRUE(BringToFront(about_));
  POINT centre = LinkCentre();
  SetCursorPos(centre.x - 3, centre.y);
  SetCursorPos(centre.x, centre.y);
  // Over the link, as a user's pointer is before the click.
  ASSERT_TRUE(WaitUntil([&] { return CaptureOfBox() == Link(); }))
      << "the link did not see the pointer";
  ClickAt(centre.x, centre.y);
  ASSERT_TRUE(WaitUntil([&] { return !openedAddresses.empty(); })) << "the click opened nothing";
  EXPECT_EQ(openedAddresses.front(), ExpectedMakerAddress());
  // No second opening is to come: a while without one is all there is to see.
  PumpMessagesFor(200);
  EXPECT_EQ(openedAddresses.size(), 1u);
  EXPECT_TRUE(IsWindowVisible(about_));
}

TEST_F(AboutBox, EscapeKeepsItEnterCloses) {
  ASSERT_TRUE(BringToFront(about_));
  PressKey(VK_ESCAPE);
  // ESC must leave the box open: a while without its end is all there is to see.
  PumpMessagesFor(300);
  EXPECT_TRUE(IsWindow(about_));
  PressKey(VK_RETURN);
  // Enter is tried last because it ends the window that the Escape check needs.
  EXPECT_TRUE(WaitForWindowGone(about_, 3000));
  about_ = nullptr;
}

// Two links on one dialog: the dialog is hooked once, so its saved procedure is never the
// hook itself (which would call itself for ever).
INT_PTR CALLBACK TwoLinksProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  auto* seen = reinterpret_cast<LONG*>(lParam);
  // This must be read before the first MakeHyperlink, which replaces the dialog's procedure.
  LONG dialogProc = GetWindowLongA(window, GWL_WNDPROC);
  MakeHyperlink(window, 1);
  MakeHyperlink(window, 2);
  seen[0] = reinterpret_cast<LONG>(GetPropA(window, kOriginalProcProperty));
  seen[1] = dialogProc;
  seen[2] = GetWindowLongA(window, GWL_WNDPROC);
  seen[3] = GetWindowLongA(GetDlgItem(window, 2), GWL_STYLE);
  HDC dc = GetDC(GetDlgItem(window, 2));
  // The colour request is sent by hand, as the control would when painting. HyperlinkParentProc
  // leaves its colour selected in the DC, where GetTextColor finds it.
  SendMessageA(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(GetDlgItem(window, 2)));
  seen[4] = static_cast<LONG>(GetTextColor(dc));
  ReleaseDC(GetDlgItem(window, 2), dc);
  EndDialog(window, 0);
  return TRUE;
}

TEST(Hyperlink, TwoLinksHookTheDialogOnce) {
  const DialogHeader header{DS_SETFONT | WS_POPUP, 2, 0, 0, 100, 40, "links", 8, "MS Sans Serif"};
  const DialogItem items[] = {{1, kStaticClass, nullptr, "uno", 0, 4, 4, 40, 10, WS_CHILD | WS_VISIBLE},
                              {2, kStaticClass, nullptr, "dos", 0, 4, 20, 40, 10, WS_CHILD | WS_VISIBLE}};
  DialogTemplate dialog;
  NewDialogTemplate(dialog, 512, header);
  for (const DialogItem& item : items) AddDialogItem(dialog, item);
  LONG seen[5] = {};
  // Zero is the value TwoLinksProc gives to EndDialog, so another result means the dialog did not
  // run to its end and the array cannot be relied on.
  ASSERT_EQ(RunModalTemplate(GetModuleHandleA(nullptr), dialog, nullptr, TwoLinksProc,
                             reinterpret_cast<LPARAM>(seen)),
            0);
  EXPECT_EQ(seen[0], seen[1]) << "the dialog's own procedure is the one kept";
  EXPECT_EQ(seen[2], reinterpret_cast<LONG>(HyperlinkParentProc));
  EXPECT_NE(seen[3] & SS_NOTIFY, 0);
  EXPECT_EQ(static_cast<COLORREF>(seen[4]), RGB(0, 0, 196));
}

TEST(Picture, FailuresSetTheLastError) {
  // The last error is cleared before each call, so a code left by an earlier failure cannot
  // satisfy the check.
  SetLastError(0);
  // No IMAGE resource is expected under 601, so the search fails before any bytes are read.
  EXPECT_EQ(PictureFromResource(601), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  SetLastError(0);
  EXPECT_EQ(BitmapFromPicture(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  const char notAPicture[] = "not a picture at all, just some bytes";
  SetLastError(0);
  EXPECT_EQ(PictureFromMemory(notAPicture, sizeof notAPicture), nullptr);
  // Only a non-zero code is required, because PictureFromMemory still releases the stream and may
  // close COM after setting it.
  EXPECT_NE(GetLastError(), 0u);
}

}  // namespace
