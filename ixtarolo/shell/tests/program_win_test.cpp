// ixtarolo.exe itself under Wine, driven as a user would: the About box at start, typing a
// person, "C&alcular", reading the keys back; screenshots of both windows on the way.
#include <gtest/gtest.h>

#include <string>

#include "common/testing/wine_testing_win.h"
#include "ixtarolo/shell/dialog_layouts.h"

namespace {

constexpr char kTitleWithVersion[] = "Acerca de Ixtarolo Version: 1,2012,04,02";
constexpr DWORD kStartTimeoutMs = 15000;

std::string ProgramBeside() {
  std::string path = OwnProgramPath();
  return path.substr(0, path.find_last_of("\\/") + 1) + "ixtarolo.exe";
}

void Click(HWND control) {
  RECT area;
  GetWindowRect(control, &area);
  const POINT centre = {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
  SetCursorPos(centre.x, centre.y);
  WaitUntil([&] {
    POINT at;
    return GetCursorPos(&at) && at.x == centre.x && at.y == centre.y;
  });
  ClickAt(centre.x, centre.y);
}

// One run of the program: started, About box found, and ended by "&Salir" with code 0.
class ProgramRun {
 public:
  explicit ProgramRun(const std::string& commandLine) {
    started_ = StartProcess(commandLine.c_str(), &process_);
    if (started_)
      about_ = WaitForTopWindow("#32770", "Acerca de Ixtarolo", process_.processId, kStartTimeoutMs);
    if (about_ != nullptr) main_ = GetWindow(about_, GW_OWNER);
  }
  ~ProgramRun() {
    if (process_.process != nullptr) WaitForProcess(process_, 0, &exitCode_);  // ends a stray run
  }
  bool started() const { return started_ && about_ != nullptr && main_ != nullptr; }
  HWND about() const { return about_; }
  HWND main() const { return main_; }
  // "Cerrar" by the mouse, as a user closes the box.
  bool CloseAbout() {
    BringToFront(about_);
    Click(GetDlgItem(about_, kCloseButtonId));
    return WaitForWindowGone(about_, 5000);
  }
  // "&Salir" by the mouse; true when the process ends with exit code 0.
  bool ExitBySalir() {
    BringToFront(main_);
    Click(GetDlgItem(main_, kExitButtonId));
    DWORD code = 1;
    return WaitForProcess(process_, 10000, &code) && code == 0;
  }

 private:
  bool started_ = false;
  RunningProcess process_{};
  HWND about_ = nullptr;
  HWND main_ = nullptr;
  DWORD exitCode_ = 0;
};

TEST(Program, TypedPersonGetsKeys) {
  ProgramRun run("\"" + ProgramBeside() + "\"");
  ASSERT_TRUE(run.started()) << "no About box from " << ProgramBeside();
  EXPECT_EQ(WindowText(run.about()), kTitleWithVersion);
  EXPECT_EQ(WindowText(run.main()), "Ixtarolo");
  EXPECT_TRUE(WaitUntilPainted(run.about()));
  EXPECT_TRUE(WaitUntilPainted(run.main()));
  EXPECT_TRUE(SaveScreenshot("about-box"));
  ASSERT_TRUE(run.CloseAbout());
  ASSERT_TRUE(BringToFront(run.main()));
  ASSERT_TRUE(WaitUntil([&] { return GetDlgCtrlID(FocusOfThread(run.main())) == 102; }));

  // Tab and Enter both move on; the name fields keep the case as typed.
  TypeText("Perez");
  PressKey(VK_TAB);
  TypeText("Lopez");
  PressKey(VK_RETURN);
  TypeText("Juan");
  PressKey(VK_TAB);
  TypeText("14");
  PressKey(VK_TAB);
  TypeText("07");
  PressKey(VK_TAB);
  TypeText("1985");
  ASSERT_TRUE(WaitUntil([&] { return ControlText(run.main(), 110) == "1985"; }));
  EXPECT_EQ(ControlText(run.main(), 102), "Perez");
  EXPECT_EQ(ControlText(run.main(), 106), "Juan");
  Click(GetDlgItem(run.main(), 130));
  // Jalisco and Hombre are preselected.
  EXPECT_TRUE(WaitUntil([&] { return ControlText(run.main(), 115) == "PELJ8507142A5"; }))
      << "RFC shows " << ControlText(run.main(), 115);
  EXPECT_EQ(ControlText(run.main(), 119), "PELJ850714HJCRPN09");
  EXPECT_TRUE(WaitUntilPainted(run.main()));
  EXPECT_TRUE(SaveScreenshot("main-dialog"));
  EXPECT_TRUE(run.ExitBySalir());
}

TEST(Program, EscapeKeepsItCloseBoxEnds) {
  ProgramRun run("\"" + ProgramBeside() + "\"");
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.CloseAbout());
  ASSERT_TRUE(BringToFront(run.main()));
  ASSERT_TRUE(WaitUntil([&] { return GetDlgCtrlID(FocusOfThread(run.main())) == 102; }));
  // A TAB behind the ESC: once the focus has moved on, the dialog has handled the ESC and gone
  // on running.
  PressKey(VK_ESCAPE);
  PressKey(VK_TAB);
  EXPECT_TRUE(WaitUntil([&] { return GetDlgCtrlID(FocusOfThread(run.main())) == 104; }));
  EXPECT_TRUE(IsWindowVisible(run.main()));
  EXPECT_TRUE(run.ExitBySalir());
}

// Copies the program into a folder whose path passes 191 characters and starts it there.
TEST(Program, DeepFolderStillFindsItsVersion) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  std::string folder = std::string(temp) + "ixtarolo-" + std::to_string(GetCurrentProcessId());
  std::string deep = folder;
  CreateDirectoryA(folder.c_str(), nullptr);
  for (int level = 0; deep.size() < 200; ++level) {
    deep += "\\carpeta-muy-larga-para-probar-" + std::to_string(level);
    CreateDirectoryA(deep.c_str(), nullptr);
  }
  std::string copy = deep + "\\ixtarolo.exe";
  ASSERT_GT(copy.size(), 191u);
  ASSERT_LT(copy.size(), 259u);
  ASSERT_TRUE(CopyFileA(ProgramBeside().c_str(), copy.c_str(), FALSE)) << copy;
  {
    ProgramRun run("\"" + copy + "\"");
    ASSERT_TRUE(run.started());
    EXPECT_EQ(WindowText(run.about()), kTitleWithVersion);
    ASSERT_TRUE(run.CloseAbout());
    EXPECT_TRUE(run.ExitBySalir());
  }
  DeleteFileA(copy.c_str());
  while (deep.size() >= folder.size()) {
    RemoveDirectoryA(deep.c_str());
    deep = deep.substr(0, deep.find_last_of('\\'));
  }
}

TEST(Program, LongCommandLine) {
  std::string line = "\"" + ProgramBeside() + "\"";
  while (line.size() < 5000) line += " argumento-de-relleno";
  line.resize(5000);
  ProgramRun run(line);
  ASSERT_TRUE(run.started()) << "no About box with a 5000-character command line";
  EXPECT_EQ(WindowText(run.about()), kTitleWithVersion);
  ASSERT_TRUE(run.CloseAbout());
  EXPECT_TRUE(run.ExitBySalir());
}

// The program's own path comes from Windows, so a command line it cannot split loses nothing.
TEST(Program, OddQuotesKeepTheVersion) {
  ProgramRun run("\"" + ProgramBeside() + "\" \"");
  ASSERT_TRUE(run.started());
  EXPECT_EQ(WindowText(run.about()), kTitleWithVersion);
  ASSERT_TRUE(run.CloseAbout());
  EXPECT_TRUE(run.ExitBySalir());
}

}  // namespace
