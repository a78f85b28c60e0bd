// Every fast form of the frame passes and the spark step gives the reference's bits.
#include <cmath>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "zarerodi/engine/tests/engine_fixture.h"
#include "zarerodi/engine/packed_pixels.h"

namespace {

// Runs each fast form and the reference on identical seeded data and demands identical bits, so a
// fast form may differ in speed but not in result. FastKernels walks the null-ended kernel list
// and supplies the forms, which the suite crosses with the frame sizes. The tests call each form
// through its own table, not through the active choice. Result buffers are longer than the frame
// and compared whole, so a write past its end shows up as a difference. The last tests cover the
// default choice of form, which relies on the order of the list, and the rounding rule.
std::vector<const PassKernels*> FastKernels() {
  std::vector<const PassKernels*> kernels;
  for (const PassKernels* const* k = AllKernels(); *k; ++k) {
    if (*k != &kReferenceKernels && (*k)->available()) kernels.push_back(*k);
  }
  return kernels;
}

// Frame sizes: odd and even widths and heights, single rows and columns, real screens.
struct SizeCase {
  std::string_view name;
  int32_t width, height;
};
constexpr SizeCase kSizeCases[] = {
    {"OnePixel", 1, 1},       {"ThreeByTwo", 3, 2},     {"OddByOdd", 67, 33},
    {"EvenByOdd", 64, 7},     {"OddByEven", 123, 124},  {"InitialFrame", 123, 123},
    {"OneRow", 101, 1},       {"OneColumn", 1, 40},     {"Window", 1084, 768},
    {"FullHd", 1984, 1080},
};

// The light cases: points inside, on the edges and far outside; intensities from dark
// to larger than the frame, and far-off points whose squared distances wrap.
struct LightCase {
  int32_t x, y, intensity;
};
// With the light at column 65535, the squared distance from column 0 is 4294836225, which reads as
// -131071 in 32 signed bits. A fast form has to wrap in the same way.
constexpr LightCase kLightCases[] = {
    {0, 0, 3200},    {5, 3, 6},        {-7, 2, 40},      {30, 1, 1},       {1, 1, 2},
    {0, 0, 0},       {10, 10, 3},      {-400, -300, 3200}, {65535, 20, 4000}, {700, 500, 160000},
    {-3000, 20000, 200000}, {2, 2, -100},
};

class PassKernelsTest : public ::testing::TestWithParam<std::tuple<const PassKernels*, SizeCase>> {
 protected:
  // Drops a form that an earlier test may have selected, so the choice does not leak from test to
  // test.
  void SetUp() override { UseKernels(nullptr); }
};

// A frame with random margins and contents, twice (for the reference and the fast form).
std::vector<uint8_t> RandomBlock(int32_t width, int32_t height, uint32_t seed) {
  std::mt19937 random(seed);
  // One margin row above and one below the frame, then 64 spare bytes: a 3 by 2 frame takes 9 * 4
  // + 64 = 100 bytes.
  std::vector<uint8_t> block(static_cast<size_t>(width) * 3 * (height + 2) + 64);
  // About a quarter of the bytes are forced to 255, so full-strength values turn up far more often
  // than evenly spread bytes would give.
  for (auto& b : block) b = static_cast<uint8_t>(random() % 4 == 0 ? 255 : random());
  return block;
}

TEST_P(PassKernelsTest, SmokeFilterMatchesReference) {
  const auto& [kernels, size] = GetParam();
  const size_t rowBytes = static_cast<size_t>(size.width) * 3;
  const std::vector<uint8_t> source = RandomBlock(size.width, size.height, 7);
  const size_t bytes = rowBytes * size.height;
  std::vector<uint8_t> expected(bytes + 64, 0xCD), actual(bytes + 64, 0xCD);
  SmokeFilterReference(expected.data(), source.data() + rowBytes, bytes, rowBytes, 1);
  SmokeOnly(*kernels, actual.data(), source.data() + rowBytes, size.width, size.height, 1);
  EXPECT_EQ(actual, expected);  // includes the untouched bytes after the frame
}

TEST_P(PassKernelsTest, AddLightMatchesReference) {
  const auto& [kernels, size] = GetParam();
  const size_t bytes = static_cast<size_t>(size.width) * 3 * size.height;
  const std::vector<uint8_t> source = RandomBlock(size.width, size.height, 11);
  std::vector<uint8_t> scratch(LightScratchBytes(size.width), 0x5A);
  std::vector<LightCase> cases(std::begin(kLightCases), std::end(kLightCases));
  cases.push_back({size.width - 1, size.height - 1, 2 * size.width});
  cases.push_back({size.width / 2, size.height / 2, size.width});
  std::mt19937 random(static_cast<uint32_t>(size.width * 7919 + size.height));
  for (int32_t extra = 0; extra < 24; ++extra) {
    const int32_t x = static_cast<int32_t>(random() % (3 * size.width + 1)) - size.width;
    const int32_t y = static_cast<int32_t>(random() % (3 * size.height + 1)) - size.height;
    cases.push_back({x, y, static_cast<int32_t>(random() % (4 * size.width + 8))});
  }
  for (const LightCase& light : cases) {
    SCOPED_TRACE(::testing::Message() << light.x << "," << light.y << " at " << light.intensity);
    std::vector<uint8_t> expected(bytes + 32, 0xCD), actual(bytes + 32, 0xCD);
    AddLightReference(light.x, light.y, light.intensity, source.data(), expected.data(),
                      size.width, size.height);
    LightOnly(*kernels, light.x, light.y, light.intensity, source.data(), actual.data(), size.width,
              size.height, scratch.data());
    ASSERT_EQ(actual, expected);
  }
}

// Sparks with every kind of value the motion can meet: negative zero, tiny, huge, NaN.
std::vector<Spark> RandomSparks(int32_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> spread(-500.0f, 500.0f);
  constexpr uint32_t kSpecial[] = {0x80000000, 0x00000001, 0x80000001, 0x7F7FFFFF, 0x7FC00000,
                                   0x3A27C5AC, 0x00800000, 0xC0A00000};
  // The extra spark lies past the count given to the kernels, so moving one too many is noticed.
  // It also keeps sparks[0] valid when count is 0.
  std::vector<Spark> sparks(static_cast<size_t>(count) + 1);
  // Treats the sparks as one run of floats, which holds only while Spark is exactly four floats
  // without padding.
  float* words = &sparks[0].x;
  for (size_t i = 0; i < sparks.size() * 4; ++i) {
    words[i] = random() % 6 == 0 ? FloatBits(kSpecial[random() % 8]) : spread(random);
  }
  return sparks;
}

// Compares bits because float equality would call a NaN different from itself and negative zero
// equal to zero.
std::vector<uint32_t> Bits(const std::vector<Spark>& sparks) {
  std::vector<uint32_t> bits(sparks.size() * 4);
  std::memcpy(bits.data(), sparks.data(), bits.size() * 4);
  return bits;
}

TEST_P(PassKernelsTest, SparkStepsMatchReference) {
  const auto& [kernels, size] = GetParam();
  // Spark counts taken from the frame case, so the tails of every width are met.
  const int32_t count = size.width % 41 + size.height % 7;
  for (const float drag : {0.999f, 0.9961f, 0.9975f}) {
    std::vector<Spark> expected = RandomSparks(count, 3), actual = expected;
    // Each step works on the result of the last, so rounding differences can build up over the 40
    // steps.
    for (int32_t step = 0; step < 40; ++step) {
      kReferenceKernels.moveSparksInAir(expected.data(), count, drag, FloatBits(0x397BA882));
      kernels->moveSparksInAir(actual.data(), count, drag, FloatBits(0x397BA882));
    }
    EXPECT_EQ(Bits(actual), Bits(expected)) << drag;
  }
  std::vector<Spark> expected = RandomSparks(count, 5), actual = expected;
  for (int32_t step = 0; step < 40; ++step) {
    kReferenceKernels.moveSparks(expected.data(), count);
    kernels->moveSparks(actual.data(), count);
  }
  EXPECT_EQ(Bits(actual), Bits(expected));
}

// Sparks around and inside the frame, with speeds at and near the visibility threshold.
void PlotSparksAsReference(const PassKernels* kernels, const SizeCase& size, int32_t count) {
  std::mt19937 random(static_cast<uint32_t>(size.width * 31 + size.height));
  std::uniform_real_distribution<float> across(-3.0f, size.width + 3.0f), down(-3.0f, size.height + 3.0f);
  constexpr uint32_t kSpeeds[] = {0x3A27C5AC, 0x3A27C5AD, 0xBA27C5AC, 0xBA27C5AD, 0x80000000,
                                  0x7FC00000, 0x3F800000, 0xC0000000};
  std::vector<Spark> sparks(static_cast<size_t>(count));
  for (Spark& s : sparks) {
    s = Spark{across(random), FloatBits(kSpeeds[random() % 8]), down(random), 0.5f};
    if (random() % 9 == 0) s.x = FloatBits(0x7FC00000);
    if (random() % 9 == 0) s.y = -3.0e9f;
    if (random() % 5 == 0) s.x = std::nearbyint(s.x) + 0.5f;  // ties go to even
  }
  const size_t bytes = static_cast<size_t>(size.width) * 3 * size.height;
  // The whole frame, and bands of its rows: the middle third, the last row, none.
  const int32_t h = size.height;
  const std::pair<int32_t, int32_t> kRowRanges[] = {{0, h}, {h / 3, 2 * h / 3}, {h - 1, h}, {h / 2, h / 2}};
  for (const auto& [first, end] : kRowRanges) {
    std::vector<uint8_t> expected(bytes + 16, 0x11), actual(bytes + 16, 0x11);
    kReferenceKernels.plotSparks(sparks.data(), count, 0x00C08040, FloatBits(0x3A27C5AC), expected.data(),
                                 size.width, first, end);
    kernels->plotSparks(sparks.data(), count, 0x00C08040, FloatBits(0x3A27C5AC), actual.data(),
                        size.width, first, end);
    EXPECT_EQ(actual, expected) << "rows " << first << " to " << end;
    // The same plotting in two halves, in this form and in the reference's.
    const uint32_t rowBytes = static_cast<uint32_t>(size.width) * 3;
    for (const PassKernels* form : {kernels, &kReferenceKernels}) {
      std::vector<uint32_t> offsets(static_cast<size_t>(count), 0x5A5A5A5Au);
      form->pixelOffsets(sparks.data(), count, FloatBits(0x3A27C5AC), size.width, size.height, offsets.data());
      std::vector<uint8_t> halves(bytes + 16, 0x11);
      form->plotOffsets(offsets.data(), count, 0x00C08040, halves.data(), first * rowBytes, end * rowBytes);
      EXPECT_EQ(halves, expected) << form->name << " in halves, rows " << first << " to " << end;
    }
  }
}

// A few sparks, and more than the fast forms pack before they write (on the larger frames, a
// few times over).
TEST_P(PassKernelsTest, PlotSparksMatchesReference) {
  const auto& [kernels, size] = GetParam();
  const int32_t few = 3 * (size.width % 23) + 2 * size.height % 11 + 9;
  for (const int32_t count : {few, few + 8 * kPackedPixels}) {
    SCOPED_TRACE(::testing::Message() << count << " sparks");
    PlotSparksAsReference(kernels, size, count);
  }
}

// The pixel of every spark, or none, exactly as the reference finds it.
TEST_P(PassKernelsTest, PixelOffsetsMatchReference) {
  const auto& [kernels, size] = GetParam();
  std::mt19937 random(static_cast<uint32_t>(size.width * 17 + size.height));
  std::uniform_real_distribution<float> across(-3.0f, size.width + 3.0f), down(-3.0f, size.height + 3.0f);
  constexpr uint32_t kSpeeds[] = {0x3A27C5AC, 0x3A27C5AD, 0xBA27C5AD, 0x7FC00000, 0x3F800000};
  const int32_t count = 5 * (size.height % 13) + size.width % 17 + 19;
  std::vector<Spark> sparks(static_cast<size_t>(count));
  for (Spark& s : sparks) {
    s = Spark{across(random), FloatBits(kSpeeds[random() % 5]), down(random), -0.5f};
    if (random() % 7 == 0) s.y = FloatBits(0x7FC00000);
    if (random() % 7 == 0) s.x = 3.0e9f;
    if (random() % 5 == 0) s.y = std::nearbyint(s.y) - 0.5f;
  }
  sparks[1] = Spark{static_cast<float>(size.width / 2), 1.0f, static_cast<float>(size.height / 2), 0.0f};
  std::vector<uint32_t> expected(static_cast<size_t>(count), 1), actual(static_cast<size_t>(count), 2);
  kReferenceKernels.pixelOffsets(sparks.data(), count, FloatBits(0x3A27C5AC), size.width, size.height,
                                 expected.data());
  kernels->pixelOffsets(sparks.data(), count, FloatBits(0x3A27C5AC), size.width, size.height, actual.data());
  EXPECT_EQ(actual, expected);
  size_t hidden = 0;
  for (const uint32_t offset : expected) hidden += offset == kHiddenPixel ? 1 : 0;
  // The cases hold both kinds.
  EXPECT_GT(hidden, 0u);
  EXPECT_LT(hidden, expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    EveryForm, PassKernelsTest,
    ::testing::Combine(::testing::ValuesIn(FastKernels()), ::testing::ValuesIn(kSizeCases)),
    [](const auto& info) {
      // GoogleTest needs unique names of letters, digits and underscores, so form and size names
      // must keep to these.
      return std::string(std::get<0>(info.param)->name) + "_" + std::string(std::get<1>(info.param).name);
    });
// Without this, a machine that offers no fast form would leave the suite empty and GoogleTest
// would report that as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PassKernelsTest);

TEST(PassKernelsChoice, FastestAvailableFormIsUsed) {
  UseKernels(nullptr);
  const std::vector<const PassKernels*> fast = FastKernels();
  // Taking the last entry means the kernel list must run from slowest to fastest; a new form put
  // in the wrong place breaks this.
  EXPECT_EQ(&ActiveKernels(), fast.empty() ? &kReferenceKernels : fast.back());
}

// Round to nearest, ties to even; NaN and out-of-range values give the integer minimum.
struct RoundCase {
  float value;
  int32_t expected;
};
// 2147483520 is the largest float below 2 to the power 31, so it still converts exactly, while the
// next float up is already out of range.
constexpr RoundCase kRoundCases[] = {
    {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {-0.6f, -1}, {-0.4f, 0},
    {2147483520.0f, 2147483520}, {2147483648.0f, INT32_MIN}, {-2147483648.0f, INT32_MIN},
    {-3.0e9f, INT32_MIN},
};

TEST(RoundToIntTest, TiesToEven) {
  for (const RoundCase& c : kRoundCases) EXPECT_EQ(RoundToInt(c.value), c.expected) << c.value;
  EXPECT_EQ(RoundToInt(std::nanf("")), INT32_MIN);
}

}  // namespace
