// Every text of every saver dialog fits its control, measured with the dialog's real font:
// the configuration dialog in both languages, the About boxes and the start question.
// With --at-dpi=N the program sets the screen's DPI (LogPixels, read when a process starts),
// runs itself again at that DPI and puts the old value back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "zarerodi/shell/about_box_win.h"
#include "common/testing/text_fit_win.h"
#include "common/testing/wine_testing_win.h"
#include "zarerodi/shell/start_state_win.h"
#include "zarerodi/shell/tests/window_fixture_win.h"

namespace {

constexpr char kDesktopKey[] = "Control Panel\\Desktop";
constexpr char kExpectedDpiVariable[] = "IXZ_EXPECTED_DPI";

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// The DPI the run was started for, checked, so that a DPI that did not take is not passed off
// as a test at that DPI.
void ExpectAskedDpi() {
  const char* asked = std::getenv(kExpectedDpiVariable);
  if (asked != nullptr) {
    EXPECT_EQ(ScreenDpi(), std::atoi(asked));
  }
}

struct ConfigCase {
  const char* name;
  bool spanish;
};
constexpr ConfigCase kConfigCases[] = {{"English", false}, {"Spanish", true}};

class ConfigTextFitTest : public WindowThreadTest, public testing::WithParamInterface<ConfigCase> {};

TEST_P(ConfigTextFitTest, EveryTextFits) {
  ExpectAskedDpi();
  HWND dialog = StartConfigDialog(GetParam().spanish);
  ASSERT_NE(dialog, nullptr);
  const std::vector<TextMisfit> misfits = FindTextMisfits(dialog);
  EXPECT_TRUE(misfits.empty()) << DescribeMisfits(misfits);
  // A picture at each DPI for a person to look at.
  const std::string name = std::string("zarerodi_config_") + (GetParam().spanish ? "es_" : "en_") +
                           std::to_string(ScreenDpi()) + "dpi";
  ScreenCapture capture;
  ASSERT_TRUE(CaptureWindow(dialog, &capture));
  EXPECT_TRUE(WriteBmpFile(capture, ScreenshotPath(name.c_str())));
  PostMessageA(dialog, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitForWindowThread(5000));
}

INSTANTIATE_TEST_SUITE_P(Languages, ConfigTextFitTest, testing::ValuesIn(kConfigCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BoxCase {
  const char* name;
  void (*show)();
  const char* titlePrefix;
  int closeButton;
};

const BoxCase kBoxCases[] = {
    {"PlayAbout", [] { ShowPlayAbout(nullptr); }, "Murdaso Launcher", IDOK},
    {"ConfigAboutEnglish", [] { ShowConfigAbout(nullptr, false); }, "Murdaso Launcher", IDOK},
    {"ConfigAboutSpanish", [] { ShowConfigAbout(nullptr, true); }, "Murdaso Launcher", IDOK},
    {"StartQuestionEnglish", [] { AskStartQuestion(false); }, "Ziruzuve Screensaver", IDCANCEL},
    {"StartQuestionSpanish", [] { AskStartQuestion(true); }, "Ziruzuve Screensaver", IDCANCEL},
};

class BoxTextFitTest : public testing::TestWithParam<BoxCase> {};

DWORD WINAPI ShowBox(LPVOID parameter) {
  static_cast<const BoxCase*>(parameter)->show();
  return 0;
}

TEST_P(BoxTextFitTest, EveryTextFits) {
  ExpectAskedDpi();
  HANDLE thread = CreateThread(nullptr, 0, ShowBox, const_cast<BoxCase*>(&GetParam()), 0, nullptr);
  ASSERT_NE(thread, nullptr);
  HWND box = WaitForTopWindow("#32770", GetParam().titlePrefix, GetCurrentProcessId(), 5000);
  ASSERT_NE(box, nullptr);
  const std::vector<TextMisfit> misfits = FindTextMisfits(box);
  EXPECT_TRUE(misfits.empty()) << DescribeMisfits(misfits);
  EXPECT_TRUE(PressDialogButton(box, GetParam().closeButton, 5000));
  EXPECT_EQ(WaitForSingleObject(thread, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
  CloseHandle(thread);
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxTextFitTest, testing::ValuesIn(kBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

bool ReadLogPixels(DWORD* value) {
  DWORD size = sizeof *value;
  return RegGetValueA(HKEY_CURRENT_USER, kDesktopKey, "LogPixels", RRF_RT_REG_DWORD, nullptr, value,
                      &size) == ERROR_SUCCESS;
}

void WriteLogPixels(const DWORD* value) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return;
  if (value != nullptr) {
    RegSetValueExA(key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(value), sizeof *value);
  } else {
    RegDeleteValueA(key, "LogPixels");
  }
  RegCloseKey(key);
}

// Runs this program again with the other arguments at the DPI; its exit code.
int RunAtDpi(DWORD dpi, int argc, char** argv) {
  DWORD previous = 0;
  const bool hadPrevious = ReadLogPixels(&previous);
  WriteLogPixels(&dpi);
  SetEnvironmentVariableA(kExpectedDpiVariable, std::to_string(dpi).c_str());
  std::string line = "\"" + OwnProgramPath() + "\"";
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]).rfind("--at-dpi=", 0) != 0) line += std::string(" ") + argv[i];
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  DWORD code = 1;
  if (CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child)) {
    // A hung dialog must not hold the run: the child is ended after a generous while.
    if (WaitForSingleObject(child.hProcess, 240000) != WAIT_OBJECT_0) TerminateProcess(child.hProcess, 1);
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
  }
  WriteLogPixels(hadPrevious ? &previous : nullptr);
  return static_cast<int>(code);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind("--at-dpi=", 0) == 0)
      return RunAtDpi(static_cast<DWORD>(std::atoi(argument.c_str() + 9)), argc, argv);
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
