// Where the calculator finds its own file for the version: Windows' name of the module,
// and argument 0 of the command line only when Windows cannot say.
#include <gtest/gtest.h>

#include <string>

#include "ixtarolo/shell/command_argument_win.h"
#include "ixtarolo/shell/own_path_win.h"

namespace {

DWORD WINAPI FailingReader(HMODULE, LPWSTR path, DWORD) {
  path[0] = L'\0';
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return 0;
}

// What GetModuleFileNameW does with a path longer than the buffer: fills it and says so.
DWORD WINAPI CuttingReader(HMODULE, LPWSTR path, DWORD size) {
  for (DWORD i = 0; i + 1 < size; ++i) path[i] = L'x';
  path[size - 1] = L'\0';
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
}

// A copy of this program deeper than MAX_PATH, as Windows names a module started from there.
std::wstring longModulePath;
DWORD WINAPI LongPathReader(HMODULE, LPWSTR path, DWORD size) {
  if (longModulePath.size() >= size) return 0;
  longModulePath.copy(path, longModulePath.size());
  path[longModulePath.size()] = L'\0';
  return static_cast<DWORD>(longModulePath.size());
}

std::wstring ArgumentZeroWidened() {
  char argument[kFieldSize] = {};
  ReadCommandArgument(0, argument);
  wchar_t wide[kFieldSize] = {};
  MultiByteToWideChar(CP_ACP, 0, argument, -1, wide, kFieldSize);
  return wide;
}

class ReadOwnPathTest : public testing::Test {
 protected:
  void TearDown() override {
    readModuleFileName = GetModuleFileNameW;
    ReadOwnPath();
  }
};

TEST_F(ReadOwnPathTest, TakesTheModuleFileName) {
  ReadOwnPath();
  wchar_t module[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameW(nullptr, module, MAX_PATH), 0u);
  EXPECT_EQ(std::wstring(ownPath), module);
  DWORD unused = 0;
  EXPECT_GT(GetFileVersionInfoSizeW(ownPath, &unused), 0u);
}

TEST_F(ReadOwnPathTest, FallsBackToArgumentZeroWhenWindowsFails) {
  readModuleFileName = FailingReader;
  ReadOwnPath();
  EXPECT_EQ(std::wstring(ownPath), ArgumentZeroWidened());
  EXPECT_FALSE(std::wstring(ownPath).empty());
}

TEST_F(ReadOwnPathTest, FallsBackToArgumentZeroRatherThanACutPath) {
  readModuleFileName = CuttingReader;
  ReadOwnPath();
  EXPECT_EQ(std::wstring(ownPath), ArgumentZeroWidened());
}

// Neither Wine nor Windows (without opting in) starts a program from such a folder, so the
// module name is handed over; the version is then read through the whole extended path.
TEST_F(ReadOwnPathTest, LongPathKeptWholeForTheVersion) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring top = std::wstring(L"\\\\?\\") + temp + L"ixtarolo-largo-" +
                           std::to_wstring(GetCurrentProcessId());
  std::wstring folder = top;
  CreateDirectoryW(folder.c_str(), nullptr);
  while (folder.size() < 300) {
    folder += L"\\carpeta-muy-larga-para-probar";
    CreateDirectoryW(folder.c_str(), nullptr);
  }
  const std::wstring copy = folder + L"\\ixtarolo.exe";
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  ASSERT_TRUE(CopyFileW(self, copy.c_str(), FALSE));
  longModulePath = copy.substr(4);  // as a module name reads: no prefix
  ASSERT_GT(longModulePath.size(), 300u);

  readModuleFileName = LongPathReader;
  ReadOwnPath();
  EXPECT_EQ(std::wstring(ownPath), copy);
  DWORD unused = 0;
  EXPECT_GT(GetFileVersionInfoSizeW(ownPath, &unused), 0u);

  DeleteFileW(copy.c_str());
  while (folder.size() >= top.size()) {
    RemoveDirectoryW(folder.c_str());
    folder.resize(folder.find_last_of(L'\\'));
  }
}

}  // namespace
