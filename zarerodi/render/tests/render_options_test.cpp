/*
 * Feeds command lines to ParseRenderOptions and checks both of its results: the returned text,
 * which is empty when the line is accepted, and the fields it fills. The table of cases covers the
 * text, one test per row, by splitting each line into an argument array as a shell would do for
 * plain words. The tests at the end pass ready-made arrays and look at the stored values, which
 * the table does not do. Each test parses into a fresh RenderOptions, so the defaults apply to
 * whatever a line leaves out.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "zarerodi/render/render_options.h"

namespace {

// Shared by the rows whose monitor list is malformed; a well-formed list that reaches outside the
// frame gets a different text.
constexpr std::string_view kMonitorsProblem =
    "--monitors wants WxH+X+Y for each monitor, separated by commas, for example "
    "1920x1080+0+0,1280x1024+1920+0";
// The pixel bound is exact: 16384x4096 is 67108864 pixels and passes, while 16384x4097 is 16384
// pixels more and is refused although each side is in range.
constexpr std::string_view kSizeProblem =
    "--size must lie within 4x1 and 16384x16384 and hold at most 67108864 pixels";

// Each case: one command line (words split at blanks) and the reason it is refused, if any.
struct Case {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters and digits.
  std::string_view name;
  std::string_view line;
  std::string_view problem;  // empty: accepted
};
// Several rows sit right at a limit. 4294967300 is 2^32 + 4, so a width cut to 32 bits would read
// as 4 and 4x1 would be accepted. Likewise seed 4294967296 would wrap to 0. A monitor 101 wide at
// column 100 ends at 201, one past a width of 200.
constexpr Case kCases[] = {
    {"Minimal", "--out d", ""},
    {"Everything", "--size 3840x2160 --frames 2 --shells 10 --sparks 10000 --power 10 --life 1000 "
                   "--blur 0 --air 0 --far 1 --seed 4294967295 --out d", ""},
    {"Help", "--help", ""},
    {"NoOut", "--frames 3", "--out DIR is required"},
    {"UnknownOption", "--colour 3 --out d", "unknown option --colour"},
    {"MissingValue", "--out", "--out needs a value"},
    {"SizeWithoutX", "--size 1920 --out d", "--size wants WIDTHxHEIGHT, for example 1920x1080"},
    {"SizeTooLarge", "--size 16385x100 --out d", kSizeProblem},
    {"SizeTooHigh", "--size 4x16385 --out d", kSizeProblem},
    {"SizeTooManyPixels", "--size 16384x4097 --out d", kSizeProblem},
    {"SizeAreaBound", "--size 16384x4096 --out d", ""},
    {"SizeNarrowAndTall", "--size 4x16384 --out d", ""},
    {"SizeThreeMonitors", "--size 11520x2160 --out d", ""},
    {"SizeZeroHeight", "--size 100x0 --out d", kSizeProblem},
    {"WidthBeyond32Bits", "--size 4294967300x1 --out d", kSizeProblem},
    {"HeightBeyond32Bits", "--size 4x99999999999999999999 --out d", kSizeProblem},
    {"SizeLeadingZeros", "--size 0000000000000000001920x1080 --out d", ""},
    {"ThreadsZero", "--threads 0 --out d", "--threads wants a number from 1 to 16"},
    {"ThreadsTooMany", "--threads 17 --out d", "--threads wants a number from 1 to 16"},
    {"ThreadsSixteen", "--threads 16 --out d", ""},
    {"SizeSigned", "--size +100x100 --out d", "--size wants WIDTHxHEIGHT, for example 1920x1080"},
    {"FramesZero", "--frames 0 --out d", "--frames wants a number from 1 to 100000"},
    {"ThreeMonitors", "--size 11520x2160 --monitors 3840x2160+0+0,3840x2160+3840+0,3840x2160+7680+0 --out d", ""},
    {"MonitorsBeforeSize", "--monitors 100x100+0+0,100x100+100+0 --size 200x100 --out d", ""},
    {"MonitorPastTheSize", "--size 200x100 --monitors 100x100+0+0,101x100+100+0 --out d",
     "--monitors must lie within --size"},
    {"MonitorPastTheDefaultSize", "--monitors 1281x720+0+0 --out d", "--monitors must lie within --size"},
    {"MonitorWithoutPosition", "--monitors 100x100 --out d", kMonitorsProblem},
    {"MonitorZeroWide", "--monitors 0x100+0+0 --out d", kMonitorsProblem},
    {"MonitorNegativeOrigin", "--monitors 100x100+-5+0 --out d", kMonitorsProblem},
    {"MonitorsTrailingComma", "--monitors 100x100+0+0, --out d", kMonitorsProblem},
    {"MonitorsEmpty", "--monitors , --out d", kMonitorsProblem},
    {"SeventeenMonitors", "--size 1700x10 --monitors 100x10+0+0,100x10+100+0,100x10+200+0,"
     "100x10+300+0,100x10+400+0,100x10+500+0,100x10+600+0,100x10+700+0,100x10+800+0,"
     "100x10+900+0,100x10+1000+0,100x10+1100+0,100x10+1200+0,100x10+1300+0,100x10+1400+0,"
     "100x10+1500+0,100x10+1600+0 --out d", "--monitors takes at most 16 monitors"},
    {"ShellsEleven", "--shells 11 --out d", "--shells wants a number from 1 to 10"},
    {"SparksFourBillion", "--sparks 4000000000 --out d", "--sparks wants a number from 1 to 10000"},
    {"LifeZero", "--life 0 --out d", "--life wants a number from 50 to 1000"},
    {"BlurTwo", "--blur 2 --out d", "--blur wants a number from 0 to 1"},
    {"PowerText", "--power five --out d", "--power wants a number from 1 to 10"},
    {"SeedTooLarge", "--seed 4294967296 --out d", "--seed wants a number from 0 to 4294967295"},
    {"SeedNegative", "--seed -1 --out d", "--seed wants a number from 0 to 4294967295"},
};

class RenderOptionsTest : public ::testing::TestWithParam<Case> {};

TEST_P(RenderOptionsTest, AcceptsOrNamesTheProblem) {
  const Case& c = GetParam();
  std::vector<std::string> words{"zarerodi-render"};
  std::string word;
  // The added blank ends the last word, which would otherwise never be pushed: "--out d" gives
  // three words with the program name. Blanks in a row add no empty word, so a row cannot express
  // an empty argument.
  for (char ch : std::string(c.line) + " ") {
    // A moved-from string has no specified content, hence the clear before the next word.
    if (ch != ' ') word += ch;
    else if (!word.empty()) words.push_back(std::move(word)), word.clear();
  }
  std::vector<const char*> argv;
  // Pointers are taken only once words is complete: growing the vector moves its strings, and a
  // short string's characters move with it.
  for (const std::string& w : words) argv.push_back(w.c_str());
  RenderOptions options;
  EXPECT_EQ(ParseRenderOptions(static_cast<int>(argv.size()), argv.data(), &options), c.problem);
}

INSTANTIATE_TEST_SUITE_P(Lines, RenderOptionsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RenderOptionsValues, MonitorsStoredInOrder) {
  const char* argv[] = {"r", "--size", "3000x900", "--monitors", "1000x900+0+0,2000x800+1000+100",
                        "--out", "o"};
  RenderOptions options;
  // The count includes the program name in argv[0] and must be kept in step with the array.
  ASSERT_EQ(ParseRenderOptions(7, argv, &options), "");
  ASSERT_EQ(options.monitors.size(), 2u);
  // Four different numbers, so that swapped fields would show. This monitor ends at 1000 + 2000 =
  // 3000 and 100 + 800 = 900, exactly on the frame's edges, which is still inside.
  EXPECT_EQ(options.monitors[1].left, 1000);
  EXPECT_EQ(options.monitors[1].top, 100);
  EXPECT_EQ(options.monitors[1].width, 2000);
  EXPECT_EQ(options.monitors[1].height, 800);
}

TEST(RenderOptionsValues, AreStored) {
  const char* argv[] = {"r", "--size", "3840x2160", "--far", "1", "--seed", "77", "--sparks", "9", "--out", "o",
                        "--threads", "3"};
  RenderOptions options;
  ASSERT_EQ(ParseRenderOptions(13, argv, &options), "");
  EXPECT_EQ(options.threads, 3u);
  EXPECT_EQ(options.width, 3840);
  EXPECT_EQ(options.height, 2160);
  EXPECT_EQ(options.farView, 1u);
  // The seed's default is 0, so only this flag tells a given seed of 0 from none.
  EXPECT_TRUE(options.seeded);
  EXPECT_EQ(options.seed, 77u);
  EXPECT_EQ(options.sparks, 9u);
  EXPECT_EQ(options.outDir, "o");
}

}  // namespace
