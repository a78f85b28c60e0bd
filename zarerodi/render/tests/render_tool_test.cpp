// Runs the real zarerodi-render and reads the PNG files it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the tool through the shell with its output sent by `redirection`.
int RunToolWith(const std::string& arguments, const std::string& redirection) {
  // Nothing is quoted, so a path with a blank in it would reach the tool as two words.
  const std::string command = std::string(ZARERODI_RENDER_PATH) + " " + arguments + " " + redirection;
  const int status = std::system(command.c_str());
  // A tool ended by a signal gives -1, which no expected exit code equals, so a crash cannot pass
  // for a refusal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunTool(const std::string& arguments) { return RunToolWith(arguments, ">/dev/null 2>&1"); }

// A file that cannot be opened gives an empty vector and no error. Tests that compare two files
// therefore also check that one has content, or two missing files would count as equal.
std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// PNG stores its numbers with the high byte first. The caller makes sure that four bytes are
// there.
uint32_t Word(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// A decoded PNG: size and the RGB bytes (filter bytes removed), or width 0 if malformed.
struct Picture {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

// Walks the chunks, checks their CRCs, joins the image data and unpacks it in one go. The size is
// copied into picture at the very end, so an early return leaves width 0 and fails the callers'
// size checks.
Picture Decode(const std::vector<uint8_t>& file) {
  Picture picture;
  const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 33 bytes are the signature (8) and a whole IHDR chunk (25), the least that can hold a size.
  if (file.size() < 33 || !std::equal(signature, signature + 8, file.begin())) return picture;
  std::vector<uint8_t> packed;
  uint32_t width = 0, height = 0;
  // A chunk is a length, a type, the data and a CRC, so it takes 12 bytes more than its data.
  for (size_t at = 8; at + 12 <= file.size();) {
    const uint32_t length = Word(file, at);
    const std::string type(file.begin() + at + 4, file.begin() + at + 8);
    if (at + 12 + length > file.size()) return picture;
    // The CRC covers the type and the data but not the length, hence the start at 4 and length + 4
    // bytes.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, file.data() + at + 4, length + 4));
    if (crc != Word(file, at + 8 + length)) return picture;
    if (type == "IHDR") {
      width = Word(file, at + 8);
      height = Word(file, at + 12);
      // Bit depth 8 and colour type 2, plain RGB, are what the 3 bytes per pixel below rely on.
      if (file[at + 16] != 8 || file[at + 17] != 2) return picture;
    } else if (type == "IDAT") {
      // The image data may be spread over several IDAT chunks that form one zlib stream, so they
      // are joined before unpacking.
      packed.insert(packed.end(), file.begin() + at + 8, file.begin() + at + 8 + length);
    }
    at += 12 + length;
  }
  // A row is one filter byte and 3 bytes per pixel: a 160x90 picture unpacks to 481 * 90 = 43290
  // bytes, and another amount is refused.
  std::vector<uint8_t> raw((width * 3 + 1) * static_cast<size_t>(height));
  uLongf rawBytes = raw.size();
  if (uncompress(raw.data(), &rawBytes, packed.data(), packed.size()) != Z_OK || rawBytes != raw.size()) {
    return picture;
  }
  for (uint32_t row = 0; row < height; ++row) {
    // Filter 0 means the bytes are stored as they are; the other filters are not undone here, so
    // they count as malformed.
    if (raw[row * (width * 3 + 1)] != 0) return picture;
    const auto start = raw.begin() + row * (width * 3 + 1) + 1;
    picture.rgb.insert(picture.rgb.end(), start, start + width * 3);
  }
  picture.width = width;
  picture.height = height;
  return picture;
}

// Gives a test a folder path of its own, built from the test's name, and removes the folder
// afterwards. The folder is not created here: the tool makes its output folder, parents included.
class RenderToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("zarerodi-render-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left, so that old frames are not taken for new ones.
    // A missing folder is no error.
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(RenderToolTest, SmallRunWritesFrames) {
  ASSERT_EQ(RunTool("--size 161x90 --frames 3 --seed 5 --out " + dir.string()), 0);
  for (const char* name : {"frame-0001.png", "frame-0002.png", "frame-0003.png"}) {
    SCOPED_TRACE(name);
    const Picture picture = Decode(ReadFile(dir / name));
    EXPECT_EQ(picture.width, 160u);  // the window shows whole groups of four columns
    EXPECT_EQ(picture.height, 90u);
    size_t lit = 0;
    for (uint8_t b : picture.rgb) lit += b != 0;
    EXPECT_GT(lit, 0u);  // the light at least
  }
  // Frame numbers start at 1, so a fourth file would mean a frame too many.
  EXPECT_FALSE(fs::exists(dir / "frame-0004.png"));
}

// Compares the fourth frame rather than the first, so that differences building up from frame to
// frame have time to show. The run with seed 98 proves that the seed has an effect at all.
TEST_F(RenderToolTest, SameSeedSameFiles) {
  ASSERT_EQ(RunTool("--size 200x120 --frames 4 --far 1 --seed 99 --out " + (dir / "a").string()), 0);
  ASSERT_EQ(RunTool("--size 200x120 --frames 4 --far 1 --seed 99 --out " + (dir / "b").string()), 0);
  ASSERT_EQ(RunTool("--size 200x120 --frames 4 --far 1 --seed 98 --out " + (dir / "c").string()), 0);
  const auto a = ReadFile(dir / "a" / "frame-0004.png");
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, ReadFile(dir / "b" / "frame-0004.png"));
  EXPECT_NE(a, ReadFile(dir / "c" / "frame-0004.png"));
}

TEST_F(RenderToolTest, UltraHdFrame) {
  ASSERT_EQ(RunTool("--size 3840x2160 --frames 1 --sparks 2000 --seed 1 --out " + dir.string()), 0);
  const Picture picture = Decode(ReadFile(dir / "frame-0001.png"));
  EXPECT_EQ(picture.width, 3840u);
  EXPECT_EQ(picture.height, 2160u);
}

// Three 4K monitors side by side, shared among threads (the steps too, with 20000 sparks):
// the same frames whatever the thread count.
TEST_F(RenderToolTest, ThreeMonitorsSameFramesOnEveryThreadCount) {
  // The text ends in "--out ", so the folder must follow directly and --threads comes after it.
  const std::string run = "--size 11520x2160 --frames 1 --shells 10 --sparks 2000 --seed 3 --out ";
  ASSERT_EQ(RunTool(run + (dir / "one").string() + " --threads 1"), 0);
  ASSERT_EQ(RunTool(run + (dir / "three").string() + " --threads 3"), 0);
  const std::vector<uint8_t> one = ReadFile(dir / "one" / "frame-0001.png");
  EXPECT_EQ(ReadFile(dir / "three" / "frame-0001.png"), one);
  // Decoding one of the two is enough as they are equal, and it fails if both files are missing.
  const Picture picture = Decode(one);
  EXPECT_EQ(picture.width, 11520u);
  EXPECT_EQ(picture.height, 2160u);
}

// The monitor option as the saver takes its monitors: one monitor over the whole frame changes
// no byte; three side by side give every monitor bursts of its own.
TEST_F(RenderToolTest, MonitorsOption) {
  const std::string run = "--size 1200x300 --frames 30 --seed 5 --air 0 --out ";
  ASSERT_EQ(RunTool(run + (dir / "plain").string()), 0);
  ASSERT_EQ(RunTool(run + (dir / "one").string() + " --monitors 1200x300+0+0"), 0);
  ASSERT_EQ(RunTool(run + (dir / "three").string() +
                    " --monitors 400x300+0+0,400x300+400+0,400x300+800+0"),
            0);
  for (int frame = 1; frame <= 30; ++frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04d.png", frame);
    ASSERT_EQ(ReadFile(dir / "one" / name), ReadFile(dir / "plain" / name)) << name;
  }
  const Picture three = Decode(ReadFile(dir / "three" / "frame-0030.png"));
  ASSERT_EQ(three.width, 1200u);
  EXPECT_NE(ReadFile(dir / "three" / "frame-0030.png"), ReadFile(dir / "plain" / "frame-0030.png"));
  for (uint32_t monitor = 0; monitor < 3; ++monitor) {
    int lit = 0;
    for (uint32_t y = 0; y < three.height; ++y) {
      for (uint32_t x = monitor * 400; x < monitor * 400 + 400; ++x) {
        const uint8_t* p = &three.rgb[(static_cast<size_t>(y) * three.width + x) * 3];
        lit += p[0] + p[1] + p[2] > 96;
      }
    }
    EXPECT_GT(lit, 100) << "monitor " << monitor;
  }
}

std::string ReadText(const fs::path& path) {
  const std::vector<uint8_t> bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// A full disk or a closed standard output loses the frame-time lines: that is a failure, said
// on standard error, and not a finished run.
struct LostOutputCase {
  const char* name;
  const char* arguments;
  const char* redirection;
};
// Writing to /dev/full fails for want of space, and ">&-" starts the tool with standard output
// closed. The frame runs meet the error when the first line is flushed, the help text when the
// stream is flushed or closed.
constexpr LostOutputCase kLostOutputCases[] = {
    {"FramesToFullDisk", "--size 64x48 --frames 3 --seed 1", ">/dev/full"},
    {"FramesToClosedOutput", "--size 64x48 --frames 3 --seed 1", ">&-"},
    {"HelpToFullDisk", "--help", ">/dev/full"},
};

class RenderToolLostOutputTest : public RenderToolTest,
                                 public ::testing::WithParamInterface<LostOutputCase> {};

TEST_P(RenderToolLostOutputTest, FailsAndSaysSo) {
  const LostOutputCase& c = GetParam();
  // The test's own name holds a slash; a folder of the case's name is removed whole.
  dir = fs::temp_directory_path() / (std::string("zarerodi-render-lost-output-") + c.name);
  fs::remove_all(dir);
  // The shell opens messages.txt before the tool starts, so the folder must exist by then.
  fs::create_directories(dir);
  const fs::path messages = dir / "messages.txt";
  // The frames can still be written, so exit code 1 comes from the lost output. With --help the
  // added --out is accepted and not used.
  EXPECT_EQ(RunToolWith(std::string(c.arguments) + " --out " + (dir / "frames").string(),
                        std::string(c.redirection) + " 2>" + messages.string()),
            1);
  EXPECT_NE(ReadText(messages).find("the output could not be written"), std::string::npos)
      << ReadText(messages);
}

INSTANTIATE_TEST_SUITE_P(Outputs, RenderToolLostOutputTest, ::testing::ValuesIn(kLostOutputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the lost-output cases: the frame lines and the closing summary both arrive in
// a regular file.
TEST_F(RenderToolTest, FrameLinesReachAWritableOutput) {
  fs::create_directories(dir);
  ASSERT_EQ(RunToolWith("--size 64x48 --frames 2 --seed 1 --out " + (dir / "frames").string(),
                        ">" + (dir / "lines.txt").string()),
            0);
  const std::string lines = ReadText(dir / "lines.txt");
  EXPECT_NE(lines.find("frame-0001.png "), std::string::npos) << lines;
  EXPECT_NE(lines.find("2 frames of 64x48"), std::string::npos) << lines;
}

// With light and smoke every frame line gives the frame's memory floor beside its time, and
// from the eleventh frame on the run ends with the medians; without them there is no floor.
struct FloorLineCase {
  const char* name;
  const char* arguments;
  bool floor;
};
constexpr FloorLineCase kFloorLineCases[] = {
    {"LightAndSmoke", "--size 64x48 --frames 12 --seed 1", true},
    {"FarView", "--size 64x48 --frames 12 --far 1 --seed 1", true},
    {"NoSmoke", "--size 64x48 --frames 12 --blur 0 --seed 1", false},
};

class RenderToolFloorTest : public RenderToolTest,
                            public ::testing::WithParamInterface<FloorLineCase> {};

TEST_P(RenderToolFloorTest, FloorBesideEveryLitFrame) {
  const FloorLineCase& c = GetParam();
  dir = fs::temp_directory_path() / (std::string("zarerodi-render-floor-") + c.name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  ASSERT_EQ(RunToolWith(std::string(c.arguments) + " --out " + (dir / "frames").string(),
                        ">" + (dir / "lines.txt").string()),
            0);
  const std::string lines = ReadText(dir / "lines.txt");
  EXPECT_NE(lines.find("12 frames of 64x48"), std::string::npos) << lines;
  for (const char* frame : {"frame-0001.png ", "frame-0012.png "}) {
    const size_t at = lines.find(frame);
    ASSERT_NE(at, std::string::npos) << lines;
    const std::string line = lines.substr(at, lines.find('\n', at) - at);
    EXPECT_EQ(line.find(" ms, floor ") != std::string::npos, c.floor) << line;
  }
  const size_t summary = lines.find("frames 11 to 12: median ");
  EXPECT_EQ(summary != std::string::npos, c.floor) << lines;
  if (c.floor) {
    EXPECT_NE(lines.find(" ms, memory floor ", summary), std::string::npos) << lines;
    EXPECT_NE(lines.find(" ms, median ratio ", summary), std::string::npos) << lines;
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, RenderToolFloorTest, ::testing::ValuesIn(kFloorLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A frame that cannot be written ends the run with the system's reason, and leaves no
// unfinished file. ENOSPC is put into the frame's own writes, as a full disk gives it; /proc
// exists but takes no new files.
struct WriteFaultCase {
  const char* name;
  const char* prefix;     // what the tool runs under
  const char* out;        // the folder; empty: the test's own
  const char* reason;     // the system's words, as strerror gives them
};
constexpr WriteFaultCase kWriteFaultCases[] = {
    {"FullDisk", "strace -f -o /dev/null -P {frame} -e trace=write -e inject=write:error=ENOSPC", "",
     "No space left on device"},
    {"FolderTakesNoFiles", "", "/proc", "No such file or directory"},
};

class RenderToolWriteFaultTest : public RenderToolTest,
                                 public ::testing::WithParamInterface<WriteFaultCase> {};

TEST_P(RenderToolWriteFaultTest, SaysWhyAndLeavesNoFrame) {
  const WriteFaultCase& c = GetParam();
  // strace is in the bootstrap list; a sandbox may still forbid tracing.
  if (*c.prefix && std::system("strace -o /dev/null true >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "strace cannot trace here";
  }
  dir = fs::temp_directory_path() / (std::string("zarerodi-render-write-fault-") + c.name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path out = *c.out ? fs::path(c.out) : dir / "frames";
  const fs::path frame = out / "frame-0001.png";
  std::string prefix = c.prefix;
  if (const size_t at = prefix.find("{frame}"); at != std::string::npos) {
    prefix.replace(at, 7, frame.string());
  }
  const fs::path messages = dir / "messages.txt";
  const std::string command = prefix + (prefix.empty() ? "" : " ") + ZARERODI_RENDER_PATH +
                              " --size 640x360 --frames 2 --seed 1 --out " + out.string() +
                              " >/dev/null 2>" + messages.string();
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string text = ReadText(messages);
  EXPECT_NE(text.find("zarerodi-render: cannot write " + frame.string() + ": " + c.reason),
            std::string::npos)
      << text;
  EXPECT_FALSE(fs::exists(frame));
  EXPECT_FALSE(fs::exists(out / "frame-0002.png"));  // the run ends at the first fault
}

INSTANTIATE_TEST_SUITE_P(Faults, RenderToolWriteFaultTest, ::testing::ValuesIn(kWriteFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A size past 32 bits is a size too large, not a malformed one.
TEST_F(RenderToolTest, HugeSizeIsTooLarge) {
  fs::create_directories(dir);
  const fs::path messages = dir / "messages.txt";
  EXPECT_EQ(RunToolWith("--size 4294967300x1 --out " + (dir / "frames").string(),
                        ">/dev/null 2>" + messages.string()),
            64);
  EXPECT_NE(ReadText(messages).find("--size must lie within 4x1 and 16384x16384"), std::string::npos)
      << ReadText(messages);
}

struct BadCase {
  const char* name;
  const char* arguments;
};
// Options are refused before the output folder is made, so these runs leave no folder "x" behind.
// "0x0" has the right form and fails on its range.
constexpr BadCase kBadCases[] = {
    {"UnknownOption", "--fast 1 --out x"},
    {"NoOut", "--frames 2"},
    {"BadSize", "--size 0x0 --out x"},
    {"TooManyThreads", "--threads 17 --out x"},
    {"ValueMissing", "--out"},
};

class RenderToolBadTest : public ::testing::TestWithParam<BadCase> {};

// 64 sets a refused command line apart from a run that failed, which exits with 1.
TEST_P(RenderToolBadTest, ExitsWithUsageCode) { EXPECT_EQ(RunTool(GetParam().arguments), 64); }

INSTANTIATE_TEST_SUITE_P(Options, RenderToolBadTest, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
