// The start question of zarerodi.scr without an option, in the language of the keyboard layout.
// ctest runs this program under several locales (LC_ALL) so that Wine gives the process the
// keyboard layout named by ZARERODI_TEST_LAYOUT.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "zarerodi/shell/tests/language_texts.h"
#include "zarerodi/shell/tests/saver_process_win.h"

namespace {

struct LayoutCase {
  uint16_t layout;
  bool spanish;
};

// Spanish for every Spanish sublanguage from 1 to 20; Spanish (United States), sublanguage 21,
// and English stay English.
constexpr LayoutCase kLayoutCases[] = {
    {0x0409, false},
    {0x080A, true},
    {0x0C0A, true},
    {0x540A, false},
};

const LayoutCase* CurrentLayout() {
  const auto layout = static_cast<uint16_t>(reinterpret_cast<UINT_PTR>(GetKeyboardLayout(0)));
  for (const LayoutCase& c : kLayoutCases) {
    if (c.layout == layout) return &c;
  }
  return nullptr;
}

class StartQuestion : public testing::Test {
 protected:
  void SetUp() override {
    layout_ = CurrentLayout();
    ASSERT_NE(layout_, nullptr) << "unexpected keyboard layout";
    // The locale must really have given the layout this run is meant for.
    if (const char* wanted = std::getenv("ZARERODI_TEST_LAYOUT")) {
      ASSERT_EQ(layout_->layout, std::strtoul(wanted, nullptr, 16));
    }
  }
  const LayoutCase* layout_ = nullptr;
};

struct AnswerCase {
  const char* name;
  const char* arguments;
  int answer;
  const char* englishTitle;  // of the window the answer opens; null: the saver (no title)
  const char* spanishTitle;
};

// Yes configures, No plays, Cancel saves; an empty or separator-only first argument asks too.
constexpr AnswerCase kAnswerCases[] = {
    {"NoArgumentYesConfigures", "", IDYES, kConfigTitleEnglish, kConfigTitleSpanish},
    {"SeparatorsNoPlays", " , \t", IDNO, "Murdaso Launcher", "Murdaso Launcher"},
    {"EmptyQuotesCancelSaves", " \"\"", IDCANCEL, nullptr, nullptr},
};

class StartQuestionAnswer : public StartQuestion, public testing::WithParamInterface<AnswerCase> {};

TEST_P(StartQuestionAnswer, AsksInLayoutLanguageAndRunsChosenMode) {
  const AnswerCase& c = GetParam();
  PlacePointer(300, 300);
  RunningProcess saver{};
  ASSERT_TRUE(StartSaver(c.arguments, &saver));
  MessageBoxSeen box{};
  ASSERT_TRUE(WaitForProcessBox(saver, 10000, &box));
  EXPECT_EQ(box.title, layout_->spanish ? kQuestionTitleSpanish : kQuestionTitleEnglish);
  EXPECT_EQ(box.text, layout_->spanish ? kQuestionTextSpanish : kQuestionTextEnglish);
  EXPECT_TRUE(BoxHasIcon(box.window));
  EXPECT_NE(GetDlgItem(box.window, IDYES), nullptr);
  EXPECT_NE(GetDlgItem(box.window, IDNO), nullptr);
  EXPECT_NE(GetDlgItem(box.window, IDCANCEL), nullptr);
  ASSERT_TRUE(PressDialogButton(box.window, c.answer, 5000));
  const char* title = layout_->spanish ? c.spanishTitle : c.englishTitle;
  HWND window = WaitForSaverWindow(saver, title, 10000);
  ASSERT_NE(window, nullptr);
  if (title == nullptr) {
    EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_POPUP);
    EXPECT_EQ(WindowText(window), "");
  }
  if (c.answer == IDYES) {
    EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
    for (const ConfigText& text : ConfigTextTable)
      EXPECT_EQ(ControlText(window, text.id), layout_->spanish ? text.spanish : text.english) << text.id;
  }
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(EndOfProcess(saver, 10000), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, StartQuestionAnswer, testing::ValuesIn(kAnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
