// Every label, check box and button text of the calculator's two dialogs fits its control,
// measured with the font each dialog really uses, at the screen's DPI and at higher ones.
#include <algorithm>
#include <string>

#include "common/testing/text_fit_win.h"
#include "ixtarolo/shell/tests/calculator_fixture_win.h"

namespace {

std::string ScreenshotName(const char* dialog) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return std::string(dialog) + "-text-fit-" + std::to_string(dpi) + "dpi";
}

using DialogTextFit = CalculatorFixture;

TEST_F(DialogTextFit, AboutBoxTextsFit) {
  std::vector<TextMisfit> misfits = FindTextMisfits(about_);
  EXPECT_TRUE(misfits.empty()) << DescribeMisfits(misfits);
  SaveScreenshot(ScreenshotName("about-box").c_str());
}

// The picture keeps its place in the box at every DPI: its frame, (88, 40) and 200 x 190 pixels
// at 96 DPI, grows with the DPI as the box does, keeping its top and its centre, up to the link
// below it; the picture fills it.
TEST_F(DialogTextFit, AboutPictureFillsItsFrame) {
  ASSERT_TRUE(BringToFront(about_));
  HDC screen = GetDC(nullptr);
  const int dpiX = GetDeviceCaps(screen, LOGPIXELSX), dpiY = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  RECT link;
  GetWindowRect(GetDlgItem(about_, kLinkId), &link);
  MapWindowPoints(nullptr, about_, reinterpret_cast<POINT*>(&link), 2);
  const int top = MulDiv(40, dpiY, 96);
  const int height = std::max(190, std::min(MulDiv(190, dpiY, 96), static_cast<int>(link.top) - top));
  const int width = MulDiv(200, height, 190);
  const int left = MulDiv(188, dpiX, 96) - width / 2;
  const RECT expected{left, top, left + width, top + height};
  const COLORREF background = GetSysColor(COLOR_3DFACE);
  // The pixels above the link that are not the box's own grey: the picture, wherever it is.
  RECT painted{};
  ASSERT_TRUE(WaitUntil([&] {
    ScreenCapture client{};
    if (!CaptureClientArea(about_, &client)) return false;
    painted = RECT{client.width, client.height, 0, 0};
    for (int y = 0; y < client.height && y < link.top; ++y) {
      for (int x = 0; x < client.width; ++x) {
        if (PixelOf(client, x, y) == background) continue;
        painted.left = std::min<LONG>(painted.left, x);
        painted.top = std::min<LONG>(painted.top, y);
        painted.right = std::max<LONG>(painted.right, x + 1);
        painted.bottom = std::max<LONG>(painted.bottom, y + 1);
      }
    }
    return EqualRect(&painted, &expected) != 0;
  })) << "painted " << painted.left << "," << painted.top << " to " << painted.right << ","
      << painted.bottom << "; expected " << expected.left << "," << expected.top << " to "
      << expected.right << "," << expected.bottom;
  if (dpiY > 96) {
    EXPECT_GT(painted.bottom - painted.top, 190) << "the picture did not grow";
  }
}

TEST_F(DialogTextFit, MainDialogTextsFit) {
  CloseAboutBox();
  std::vector<TextMisfit> misfits = FindTextMisfits(main_);
  EXPECT_TRUE(misfits.empty()) << DescribeMisfits(misfits);
  SaveScreenshot(ScreenshotName("main-dialog").c_str());
}

// Windows 7 at 120 DPI, and Wine at any, give a program that is not DPI aware the real DPI:
// the dialogs grow with their font, which does not grow in step. A process reads the DPI
// when it starts, so the tests above run again in a child for each.
class DialogTextFitAtDpi : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0,
                              KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &desktop_, nullptr),
              ERROR_SUCCESS);
    DWORD size = sizeof previous_;
    hadValue_ = RegQueryValueExA(desktop_, kValue, nullptr, nullptr,
                                 reinterpret_cast<BYTE*>(&previous_), &size) == ERROR_SUCCESS;
  }
  void TearDown() override {
    if (desktop_ == nullptr) return;
    if (hadValue_) {
      SetDpi(previous_);
    } else {
      RegDeleteValueA(desktop_, kValue);
    }
    RegCloseKey(desktop_);
  }
  void SetDpi(DWORD dpi) {
    RegSetValueExA(desktop_, kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
  }

  static constexpr char kValue[] = "LogPixels";
  HKEY desktop_ = nullptr;
  DWORD previous_ = 0;
  bool hadValue_ = false;
};

TEST_F(DialogTextFitAtDpi, TextsFitAt120And144And192Dpi) {
  const std::string child = "\"" + OwnProgramPath() + "\" --gtest_filter=DialogTextFit.*";
  for (DWORD dpi : {120u, 144u, 192u}) {
    SetDpi(dpi);
    DWORD code = 1;
    EXPECT_TRUE(RunProcess(child.c_str(), 60000, &code)) << dpi << " DPI: the run did not end";
    EXPECT_EQ(code, 0u) << "texts that do not fit at " << dpi << " DPI (see the output above)";
  }
}

}  // namespace
