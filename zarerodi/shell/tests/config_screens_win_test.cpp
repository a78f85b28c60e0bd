// Pictures of the configuration dialog in both languages, for a person to look at.
#include <gtest/gtest.h>

#include "common/testing/wine_testing_win.h"
#include "zarerodi/shell/tests/language_texts.h"
#include "zarerodi/shell/tests/window_fixture_win.h"

namespace {

// One language of the dialog and the window title it must carry.
struct ScreenCase {
  const char* name;
  bool spanish;
  const char* title;
};

const ScreenCase kScreenCases[] = {
    {"English", false, kConfigTitleEnglish},
    {"Spanish", true, kConfigTitleSpanish},
};

class ConfigScreenTest : public WindowThreadTest, public testing::WithParamInterface<ScreenCase> {};

// Checks the title and the text of each control listed in ConfigTextTable, then saves a picture
// under a name of its own for each language, so neither run overwrites the other's.
TEST_P(ConfigScreenTest, DialogInLanguage) {
  HWND dialog = StartConfigDialog(GetParam().spanish);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(WindowText(dialog), GetParam().title);
  for (const ConfigText& text : ConfigTextTable)
    EXPECT_EQ(ControlText(dialog, text.id), GetParam().spanish ? text.spanish : text.english);
  // A capture taken before painting is done could show an unfinished dialog.
  ASSERT_TRUE(WaitUntilPainted(dialog));
  ScreenCapture capture;
  ASSERT_TRUE(CaptureWindow(dialog, &capture));
  EXPECT_TRUE(WriteBmpFile(capture, ScreenshotPath(GetParam().spanish ? "zarerodi_config_es"
                                                                      : "zarerodi_config_en")));
  PostMessageA(dialog, WM_CLOSE, 0, 0);
  // The close is only posted, so the test waits up to 5 seconds for the window's thread to finish.
  EXPECT_TRUE(WaitForWindowThread(5000));
}

INSTANTIATE_TEST_SUITE_P(Languages, ConfigScreenTest, testing::ValuesIn(kScreenCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
