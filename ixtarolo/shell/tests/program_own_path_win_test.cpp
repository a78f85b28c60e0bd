// ixtarolo.exe finds its own file for the About box's version whatever the command line
// says: started with a first word that is not its path, or from a folder whose name the
// ANSI code page cannot spell.
#include <gtest/gtest.h>

#include <string>

#include "common/testing/wine_testing_win.h"

namespace {

constexpr char kTitleWithVersion[] = "Acerca de Ixtarolo Version: 1,2012,04,02";

std::wstring Widened(const std::string& text) {
  wchar_t wide[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide, MAX_PATH);
  return wide;
}

std::wstring ProgramBeside() {
  std::string path = OwnProgramPath();
  return Widened(path.substr(0, path.find_last_of("\\/") + 1) + "ixtarolo.exe");
}

// Starts the program as CreateProcessW is asked to (application name null: the first word
// of the line), reads the About box's title, and ends the program by "&Salir".
std::string AboutTitleOfRun(const wchar_t* application, std::wstring commandLine) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(application, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &info)) {
    ADD_FAILURE() << "CreateProcessW failed: " << GetLastError();
    return {};
  }
  CloseHandle(info.hThread);
  RunningProcess run{info.hProcess, info.dwProcessId};
  std::string title;
  HWND about = WaitForTopWindow("#32770", "Acerca de Ixtarolo", run.processId, 15000);
  if (about != nullptr) {
    title = WindowText(about);
    HWND main = GetWindow(about, GW_OWNER);
    EXPECT_TRUE(PressDialogButton(about, 150, 5000));
    PostMessageA(main, WM_COMMAND, 131, 0);
  } else {
    ADD_FAILURE() << "no About box";
  }
  DWORD code = 1;
  EXPECT_TRUE(WaitForProcess(run, 10000, &code)) << "the program did not end";
  EXPECT_EQ(code, 0u);
  return title;
}

TEST(ProgramOwnPath, FirstWordIsNotItsPath) {
  const std::wstring program = ProgramBeside();
  EXPECT_EQ(AboutTitleOfRun(program.c_str(), L"calculadora --cualquier-cosa"), kTitleWithVersion);
}

TEST(ProgramOwnPath, OnlyQuotesAsFirstWord) {
  const std::wstring program = ProgramBeside();
  EXPECT_EQ(AboutTitleOfRun(program.c_str(), L"\"\" \""), kTitleWithVersion);
}

// Cyrillic letters have no place in Windows-1252: argument 0 read through the ANSI command
// line would name no file.
TEST(ProgramOwnPath, FolderNameOutsideTheAnsiCodePage) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + L"\x041A\x0430\x043B\x044C\x043A-" +
                              std::to_wstring(GetCurrentProcessId());
  const std::wstring copy = folder + L"\\ixtarolo.exe";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  ASSERT_TRUE(CopyFileW(ProgramBeside().c_str(), copy.c_str(), FALSE));
  char ansi[MAX_PATH] = {};
  WideCharToMultiByte(CP_ACP, 0, copy.c_str(), -1, ansi, MAX_PATH, nullptr, nullptr);
  DWORD unused = 0;
  EXPECT_EQ(GetFileVersionInfoSizeA(ansi, &unused), 0u) << "the ANSI form names the file: " << ansi;
  EXPECT_EQ(AboutTitleOfRun(nullptr, L"\"" + copy + L"\""), kTitleWithVersion);
  DeleteFileW(copy.c_str());
  RemoveDirectoryW(folder.c_str());
}

}  // namespace
