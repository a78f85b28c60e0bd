// The About link as a user sees it: the pixels of its text gain an underline while the
// pointer is over it and are exactly as before once the pointer has left.
#include "ixtarolo/shell/tests/calculator_fixture_win.h"

namespace {

class AboutLinkPixels : public CalculatorFixture {
 protected:
  HWND Link() const { return GetDlgItem(about_, kLinkId); }
  ScreenCapture LinkPixels() const {
    ScreenCapture capture{};
    EXPECT_TRUE(CaptureClientArea(Link(), &capture));
    return capture;
  }
  // Rows whose pixels differ between two captures of the link.
  static int RowsThatDiffer(const ScreenCapture& a, const ScreenCapture& b) {
    int rows = 0;
    for (int y = 0; y < a.height; ++y) {
      for (int x = 0; x < a.width; ++x) {
        if (PixelOf(a, x, y) != PixelOf(b, x, y)) {
          ++rows;
          break;
        }
      }
    }
    return rows;
  }
};

TEST_F(AboutLinkPixels, UnderlineErasedWhenThePointerLeaves) {
  ASSERT_TRUE(BringToFront(about_));
  RECT box;
  GetWindowRect(about_, &box);
  const POINT away{box.left + 20, box.bottom - 20};
  ASSERT_TRUE(PointerOffTheLink());
  Settle();
  // The link as painted and on the screen: nothing left to paint, and two looks agree.
  ASSERT_TRUE(WaitUntilPainted(about_));
  ScreenCapture plain = LinkPixels();
  ASSERT_TRUE(WaitUntil([&] {
    const ScreenCapture again = LinkPixels();
    const bool same = again.pixels == plain.pixels;
    plain = again;
    return same;
  }));
  ASSERT_GT(plain.width, 0);

  RECT link;
  GetWindowRect(Link(), &link);
  const POINT centre{(link.left + link.right) / 2, (link.top + link.bottom) / 2};
  // The underline is a line across the text: a row or two change, not the letters.
  ScreenCapture hovered{};
  // A look may fall inside the repaint, with the text not yet drawn again: wait for the line.
  // Wine may drop a warp's motion or hand it on late: the pointer keeps moving over the link
  // by a pixel, as a hand would, until the link has seen it.
  int nudge = 0;
  EXPECT_TRUE(WaitUntil([&] {
    SetCursorPos(centre.x + nudge++ % 2, centre.y);
    PumpMessagesFor(20);
    hovered = LinkPixels();
    const int rows = RowsThatDiffer(plain, hovered);
    return rows > 0 && rows <= 3;
  })) << "no underline drawn on hover";
  EXPECT_GT(RowsThatDiffer(plain, hovered), 0);
  EXPECT_LE(RowsThatDiffer(plain, hovered), 3);
  WriteBmpFile(hovered, ScreenshotPath("about-link-underlined"));

  // Wine may still deliver the motion of an earlier warp, over the link, after this move;
  // the pointer keeps moving outside as a hand would, so the last motion is outside.
  ScreenCapture left{};
  int step = 0;
  EXPECT_TRUE(WaitUntil([&] {
    SetCursorPos(away.x + step++ % 2, away.y);
    PumpMessagesFor(20);
    left = LinkPixels();
    return RowsThatDiffer(plain, left) == 0;
  })) << RowsThatDiffer(plain, left) << " rows of the link still differ after the pointer left";
  WriteBmpFile(left, ScreenshotPath("about-link-left"));
}

}  // namespace
