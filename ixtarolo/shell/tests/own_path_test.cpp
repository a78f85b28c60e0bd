#include "ixtarolo/shell/own_path.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct Case {
  const char* name;
  std::u16string path;
  std::u16string expected;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// A folder name that brings a path to exactly n characters.
std::u16string PathOfLength(const std::u16string& start, size_t n) {
  // The 13 is the length of "\ixtarolo.exe". For "C:\" and 259 the loop stops at 251 characters,
  // the cut leaves 246, and the file name makes 259.
  std::u16string path = start;
  while (path.size() + 13 < n) path += u"carpeta\\";
  path.resize(n - 13, u'x');
  return path + u"\\ixtarolo.exe";
}

// These must stay above kCases, which copies them during start-up in order of definition.
const std::u16string kDrive259 = PathOfLength(u"C:\\", 259);
const std::u16string kDrive260 = PathOfLength(u"C:\\", 260);
const std::u16string kUnc260 = PathOfLength(u"\\\\servidor\\compartido\\", 260);
const std::u16string kExtended300 = PathOfLength(u"\\\\?\\C:\\", 300);

// Windows' plain file functions take paths of up to 259 characters (MAX_PATH with its NUL);
// longer ones need "\\?\", and a UNC path then reads "\\?\UNC\server\share".
const Case kCases[] = {
    {"ShortPathAsItIs", u"C:\\Programas\\ixtarolo.exe", u"C:\\Programas\\ixtarolo.exe"},
    {"Drive259AsItIs", kDrive259, kDrive259},
    {"Drive260Extended", kDrive260, u"\\\\?\\" + kDrive260},
    {"Unc260Extended", kUnc260, u"\\\\?\\UNC" + kUnc260.substr(1)},
    {"ExtendedAlready", kExtended300, kExtended300},
    {"DevicePathAsItIs", u"\\\\.\\" + kDrive260, u"\\\\.\\" + kDrive260},
    {"Empty", u"", u""},
};

class ExtendedLengthPathTest : public testing::TestWithParam<Case> {};

TEST_P(ExtendedLengthPathTest, Converts) {
  const Case& c = GetParam();
  // The '#' filler makes a missing terminator show up in the comparison.
  std::u16string out(kOwnPathSize, u'#');
  ASSERT_TRUE(ExtendedLengthPath(c.path.c_str(), &out[0], out.size()));
  EXPECT_EQ(std::u16string(out.c_str()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, ExtendedLengthPathTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExtendedLengthPath, RefusesWhatDoesNotFit) {
  // 264 units hold the four-character prefix and the 260 characters, but not the NUL.
  std::u16string out(kDrive260.size() + 4, u'#');
  ASSERT_FALSE(ExtendedLengthPath(kDrive260.c_str(), &out[0], out.size()));
  EXPECT_EQ(out[0], u'\0');
  // The prefix and the NUL fit exactly.
  std::u16string exact(kDrive260.size() + 5, u'#');
  EXPECT_TRUE(ExtendedLengthPath(kDrive260.c_str(), &exact[0], exact.size()));
  EXPECT_EQ(exact.back(), u'\0');
  // With size zero not even a terminator may be written.
  char16_t none[1] = {u'#'};
  EXPECT_FALSE(ExtendedLengthPath(u"C:\\a", none, 0));
  EXPECT_EQ(none[0], u'#');
}

struct BesideCase {
  const char* name;
  std::u16string file;
  size_t size;
  std::u16string expected;
};
void PrintTo(const BesideCase& c, std::ostream* out) { *out << c.name; }

// The README's path beside the program, for the About link of a build without a web site.
const BesideCase kBesideCases[] = {
    {"DriveFolder", u"C:\\Programas\\Ixtarolo\\ixtarolo.exe", 64,
     u"C:\\Programas\\Ixtarolo\\README.txt"},
    {"ForwardSlash", u"Z:/build/bin/ixtarolo.exe", 64, u"Z:/build/bin/README.txt"},
    {"ExtendedPathKeepsPrefix", u"\\\\?\\C:\\a\\ixtarolo.exe", 64, u"\\\\?\\C:\\a\\README.txt"},
    {"NonLatinFolder", u"C:\\\u0418\u0432\u0430\u043D\\ixtarolo.exe", 64,
     u"C:\\\u0418\u0432\u0430\u043D\\README.txt"},
    {"NoFolder", u"ixtarolo.exe", 64, u"README.txt"},
    {"EmptyPath", u"", 64, u"README.txt"},
    {"ExactFit", u"C:\\ixtarolo.exe", 14, u"C:\\README.txt"},
    {"OneShort", u"C:\\ixtarolo.exe", 13, u""},
};

class PathBesideFileTest : public testing::TestWithParam<BesideCase> {};

TEST_P(PathBesideFileTest, NameInTheFilesFolder) {
  const BesideCase& c = GetParam();
  std::u16string out(80, u'Z');
  const bool fits = PathBesideFile(c.file.c_str(), "README.txt", out.data(), c.size);
  EXPECT_EQ(fits, !c.expected.empty());
  EXPECT_EQ(std::u16string(out.c_str()), c.expected);
  for (size_t i = c.size; i < out.size(); ++i) ASSERT_EQ(out[i], u'Z') << i;
}

INSTANTIATE_TEST_SUITE_P(Paths, PathBesideFileTest, testing::ValuesIn(kBesideCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
