// ReadCommandArgument on this program's real command line.
#include <string>

#include "common/testing/wine_testing_win.h"
#include "ixtarolo/shell/command_argument_win.h"
#include "ixtarolo/shell/command_argument.h"

#include <gtest/gtest.h>

namespace {

TEST(ReadCommandArgument, ArgumentZeroNamesThisProgram) {
  char path[kFieldSize];
  ASSERT_EQ(ReadCommandArgument(0, path), kArgumentPresent);
  DWORD unused = 0;
  // The version data of this very file is what the About box needs from argument 0.
  EXPECT_GT(GetFileVersionInfoSizeA(path, &unused), 0u) << path;
}

}  // namespace
