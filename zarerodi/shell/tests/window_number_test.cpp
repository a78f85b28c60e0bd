#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "zarerodi/shell/command_line.h"

namespace {

struct WindowNumberCase {
  const char* name;
  std::string_view text;
  bool accepted;
  uint32_t value;
};

// A host number is one to ten decimal digits up to 2^32 - 1; 65568 stands for a desktop
// handle, 4295032864 for the same plus 2^32, which must not wrap back onto it.
constexpr WindowNumberCase kWindowNumberCases[] = {
    {"Handle", "65568", true, 65568},
    {"Zero", "0", true, 0},
    {"Largest", "4294967295", true, 4294967295u},
    {"TenDigitsWithLeadingZeros", "0000065568", true, 65568},
    {"JustPastLargest", "4294967296", false, 0},
    {"HandlePlusTwoToThe32", "4295032864", false, 0},
    {"ElevenDigits", "00000065568", false, 0},
    {"TwentyDigits", "18446744073709617184", false, 0},
    {"Empty", "", false, 0},
    {"Letters", "window", false, 0},
    {"DigitsThenLetters", "12ab", false, 0},
    {"MinusSign", "-1", false, 0},
    {"ControlCodeTwo", "\x02" "5", false, 0},
    {"Blank", "12 ", false, 0},
};

class WindowNumberTest : public testing::TestWithParam<WindowNumberCase> {};

TEST_P(WindowNumberTest, AcceptsOnlyWholeNumbers) {
  const WindowNumberCase& c = GetParam();
  const std::string text(c.text);
  uint32_t value = 12345;
  EXPECT_EQ(ReadWindowNumber(text.c_str(), &value), c.accepted);
  EXPECT_EQ(value, c.accepted ? c.value : 12345u);  // a refused text leaves the value alone
}

INSTANTIATE_TEST_SUITE_P(Table, WindowNumberTest, testing::ValuesIn(kWindowNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
