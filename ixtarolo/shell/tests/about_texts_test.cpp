/*
 * Checks the helpers behind the About box's texts on plain strings and local buffers, with no
 * window: the link's label, the web-address test and the title with its version. Where a text must
 * be cut, filler bytes past the size given to the helper show whether it wrote too far.
 */
#include "ixtarolo/shell/about_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace {

struct LabelCase {
  std::string_view name;
  const char* address;
  // Size told to the helper; at most 64, the length of the test's buffer.
  size_t size;
  std::string_view label;
};
// GoogleTest finds this by argument-dependent lookup, so it stays in the namespace of LabelCase.
void PrintTo(const LabelCase& c, std::ostream* out) { *out << c.name; }
// The label is the site's host between brackets with a blank inside each bracket.
constexpr LabelCase kLabelCases[] = {
    {"HttpsWithPath", "https://www.example.org/ixtarolo/", 64, "[ www.example.org ]"},
    {"NoScheme", "example.org", 64, "[ example.org ]"},
    {"NoPath", "http://host.mx", 64, "[ host.mx ]"},
    {"CutToBuffer", "https://www.example.org/", 8, "[ www.e"},
    {"FileBesideTheProgram", "README.txt", 64, "[ README.txt ]"},
};

class MakeLinkLabelTest : public testing::TestWithParam<LabelCase> {};

TEST_P(MakeLinkLabelTest, HostBetweenBrackets) {
  const LabelCase& c = GetParam();
  char label[64];
  std::memset(label, 0x5A, sizeof label);
  MakeLinkLabel(c.address, label, c.size);
  EXPECT_EQ(std::string_view(label), c.label);
  for (size_t i = c.size; i < sizeof label; ++i) ASSERT_EQ(label[i], 0x5A) << i;
}

// Case names become test names: unique, letters and digits only.
INSTANTIATE_TEST_SUITE_P(Addresses, MakeLinkLabelTest, testing::ValuesIn(kLabelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only an address with a scheme goes to the browser; a bare name is a file beside the program.
TEST(IsWebAddress, SchemeMakesTheDifference) {
  EXPECT_TRUE(IsWebAddress("https://www.example.com/ixtarolo/"));
  EXPECT_TRUE(IsWebAddress("http://host.mx"));
  EXPECT_FALSE(IsWebAddress("README.txt"));
  EXPECT_FALSE(IsWebAddress("www.example.com"));
  EXPECT_FALSE(IsWebAddress(""));
}

TEST(AppendVersionToTitle, AppendsOnce) {
  char title[260] = "Acerca de Ixtarolo";
  AppendVersionToTitle(title, sizeof title, "1,2012,04,02");
  EXPECT_STREQ(title, "Acerca de Ixtarolo Version: 1,2012,04,02");
}

TEST(AppendVersionToTitle, LongVersionCutToTitleBuffer) {
  char title[32 + 8];
  std::memset(title, 0x5A, sizeof title);
  std::strcpy(title, "Acerca de Ixtarolo");
  // 18 characters of title, 10 of " Version: " and three nines make 31, leaving the last of the 32
  // bytes for the terminator.
  AppendVersionToTitle(title, 32, std::string(300, '9').c_str());
  EXPECT_EQ(std::string(title), "Acerca de Ixtarolo Version: 999");
  for (size_t i = 32; i < sizeof title; ++i) ASSERT_EQ(title[i], 0x5A) << i;
}

}  // namespace
