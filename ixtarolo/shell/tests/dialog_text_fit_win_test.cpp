// Every label, check box and button text of the calculator's two dialogs fits its control,
// measured with the font each dialog really uses.
#include "common/testing/text_fit_win.h"
#include "ixtarolo/shell/tests/calculator_fixture_win.h"

namespace {

using DialogTextFit = CalculatorFixture;

TEST_F(DialogTextFit, AboutBoxTextsFit) {
  std::vector<TextMisfit> misfits = FindTextMisfits(about_);
  EXPECT_TRUE(misfits.empty()) << DescribeMisfits(misfits);
  SaveScreenshot("about-box-text-fit");
}

TEST_F(DialogTextFit, MainDialogTextsFit) {
  CloseAboutBox();
  std::vector<TextMisfit> misfits = FindTextMisfits(main_);
  EXPECT_TRUE(misfits.empty()) << DescribeMisfits(misfits);
  SaveScreenshot("main-dialog-text-fit");
}

}  // namespace
