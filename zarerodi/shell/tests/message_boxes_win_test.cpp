// Message boxes read in the test process, where the system icon they show can be told apart.
#include <gtest/gtest.h>

#include <string>

#include "common/testing/wine_testing_win.h"
#include "zarerodi/shell/tests/language_texts.h"
#include "zarerodi/shell/start_state_win.h"
#include "zarerodi/shell/tests/window_fixture_win.h"

namespace {

// Opens two kinds of message box and reads them from outside: the start question in both
// languages, and the information box of the playing window. A box holds up the thread that shows
// it, so the question runs on a thread of its own while the test thread finds the box, checks it
// and presses a button. The answer comes back as that thread's exit code.
struct QuestionCase {
  const char* name;
  bool spanish;
  const char* title;
  const char* text;
};

const QuestionCase kQuestionCases[] = {
    {"English", false, kQuestionTitleEnglish, kQuestionTextEnglish},
    {"Spanish", true, kQuestionTitleSpanish, kQuestionTextSpanish},
};

// One thread entry per language, so the thread parameter stays unused; the pressed button's id
// becomes the exit code.
DWORD WINAPI AskInEnglish(LPVOID) { return static_cast<DWORD>(AskStartQuestion(false)); }
DWORD WINAPI AskInSpanish(LPVOID) { return static_cast<DWORD>(AskStartQuestion(true)); }

class StartQuestionBoxTest : public testing::TestWithParam<QuestionCase> {};

TEST_P(StartQuestionBoxTest, QuestionIconAndAnswerReturned) {
  const QuestionCase& c = GetParam();
  HANDLE thread = CreateThread(nullptr, 0, c.spanish ? AskInSpanish : AskInEnglish, nullptr, 0, nullptr);
  MessageBoxSeen box{};
  ASSERT_TRUE(WaitForMessageBox(nullptr, 10000, &box));
  EXPECT_EQ(box.title, c.title);
  EXPECT_EQ(box.text, c.text);
  EXPECT_EQ(box.iconStyle, static_cast<UINT>(MB_ICONQUESTION));
  EXPECT_TRUE(PressDialogButton(box.window, IDNO, 5000));
  // The exit code is the answer only once the thread has ended; until then GetExitCodeThread
  // reports STILL_ACTIVE.
  ASSERT_EQ(WaitForSingleObject(thread, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
  DWORD answer = 0;
  GetExitCodeThread(thread, &answer);
  EXPECT_EQ(answer, static_cast<DWORD>(IDNO));
  CloseHandle(thread);
}

// The case name ends the test's name, as in QuestionIconAndAnswerReturned/Spanish, so it may hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(Languages, StartQuestionBoxTest, testing::ValuesIn(kQuestionCases),
                         [](const auto& info) { return std::string(info.param.name); });

class PlayAboutBox : public WindowThreadTest {};

TEST_F(PlayAboutBox, RightClickShowsInformation) {
  HWND window = StartMainWindow(StartMode::Play);
  ASSERT_NE(window, nullptr);
  // Posted, not sent: a sent message returns only after its handling, which could hold the test up
  // behind the open box.
  PostMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 100));
  MessageBoxSeen box{};
  ASSERT_TRUE(WaitForMessageBox(window, 5000, &box));
  EXPECT_EQ(box.iconStyle, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_NE(box.text.find("freeware"), std::string::npos);
  EXPECT_NE(box.text.find("SPACE"), std::string::npos);
  EXPECT_TRUE(PressDialogButton(box.window, IDOK, 5000));
}

}  // namespace
