#include "zarerodi/shell/saver_settings.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Every field, so that one comparison of two records checks them all; at global scope, where
// the record is, for the comparison in EXPECT_EQ to find it.
bool operator==(const SaverSettings& a, const SaverSettings& b) {
  return a.blur == b.blur && a.air == b.air && a.farView == b.farView && a.shells == b.shells &&
         a.sparks == b.sparks && a.life == b.life && a.power == b.power;
}

void PrintTo(const SaverSettings& s, std::ostream* out) {
  *out << "{blur " << s.blur << ", air " << s.air << ", far " << s.farView << ", shells "
       << s.shells << ", sparks " << s.sparks << ", life " << s.life << ", power " << s.power << "}";
}

namespace {

struct DataCase {
  const char* name;
  bool queryOk;
  unsigned char bytes[8];
  size_t size;
  uint32_t expected;
};

// REG_DWORD data is four little-endian bytes; anything else falls back to the default (77 here).
constexpr DataCase kDataCases[] = {
    {"Dword", true, {0xF4, 0x01, 0, 0}, 4, 500},
    {"HighBytes", true, {0x00, 0x28, 0x6B, 0xEE}, 4, 4000000000u},
    {"StringOfFourBytes", true, {'a', 'b', 'c', 0}, 4, 0x00636261u},
    {"ShortValue", true, {0x07}, 1, 77},
    {"TwoBytes", true, {0x07, 0x01}, 2, 77},
    {"EmptyValue", true, {0}, 0, 77},
    {"QueryFailed", false, {1, 0, 0, 0}, 4, 77},
};

class SettingFromDataTest : public testing::TestWithParam<DataCase> {};

TEST_P(SettingFromDataTest, Value) {
  const DataCase& c = GetParam();
  EXPECT_EQ(SettingFromData(c.queryOk, c.bytes, c.size, 77), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SettingFromDataTest, testing::ValuesIn(kDataCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Four little-endian bytes, as a REG_DWORD holds n.
constexpr StoredValue Dword(uint32_t n) {
  return {true, {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                 static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)},
          4};
}
constexpr StoredValue kMissing = {false, {}, 0};
constexpr StoredValue kLonger = {false, {'1', '2', '3', '4'}, 9};  // ERROR_MORE_DATA
constexpr StoredValue kShort = {true, {0x2C, 0x01}, 2};

struct StoredCase {
  const char* name;
  StoredValue values[kSettingValueCount];  // Blur, Air, Far, Life, Shells, Sparks, Power
  SaverSettings expected;                  // blur, air, farView, shells, sparks, life, power
};

// Each stored value lands in its own field; one that cannot be used takes that field's default
// (1, 1, 0, 5, 400, 500, 5) and leaves the others as stored. No range is applied here.
constexpr StoredCase kStoredCases[] = {
    {"AllStored",
     {Dword(0), Dword(7), Dword(2), Dword(250), Dword(3), Dword(900), Dword(8)},
     {0, 7, 2, 3, 900, 250, 8}},
    {"AllMissing",
     {kMissing, kMissing, kMissing, kMissing, kMissing, kMissing, kMissing},
     kDefaultSettings},
    {"OneMissingLife",
     {Dword(0), Dword(0), Dword(1), kMissing, Dword(9), Dword(20), Dword(2)},
     {0, 0, 1, 9, 20, 500, 2}},
    {"LongerSparksShortShells",
     {Dword(0), Dword(0), Dword(0), Dword(0), kShort, kLonger, Dword(0)},
     {0, 0, 0, 5, 400, 0, 0}},
    {"StringOfFourBytesAsPower",
     {Dword(1), Dword(1), Dword(0), Dword(500), Dword(5), Dword(400), {true, {'9', 0, 0, 0}, 4}},
     {1, 1, 0, 5, 400, 500, '9'}},
};

class ReadStoredValuesTest : public testing::TestWithParam<StoredCase> {};

TEST_P(ReadStoredValuesTest, FieldsFromValues) {
  SaverSettings s = {99, 99, 99, 99, 99, 99, 99};  // every field is replaced
  ReadStoredValues(GetParam().values, s);
  const SaverSettings& e = GetParam().expected;
  EXPECT_EQ(s, e);
}

INSTANTIATE_TEST_SUITE_P(Table, ReadStoredValuesTest, testing::ValuesIn(kStoredCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ClampCase {
  const char* name;
  SaverSettings stored;
  SaverSettings expected;
};

// The dialog's ranges: Life 50..1000, Shells 1..10, Sparks 1..10000, Power 1..10; switches untouched.
constexpr ClampCase kClampCases[] = {
    {"DefaultsUnchanged", kDefaultSettings, kDefaultSettings},
    {"AllZero", {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 1, 50, 1}},
    {"Huge", {7, 9, 2, 4000000000u, 4000000000u, 4000000000u, 4000000000u},
     {7, 9, 2, 10, 10000, 1000, 10}},
    {"EdgesKept", {1, 1, 1, 10, 10000, 1000, 10}, {1, 1, 1, 10, 10000, 1000, 10}},
    {"LowEdgesKept", {0, 0, 0, 1, 1, 50, 1}, {0, 0, 0, 1, 1, 50, 1}},
    {"JustOutside", {1, 1, 0, 11, 10001, 49, 11}, {1, 1, 0, 10, 10000, 50, 10}},
};

class ClampSettingsTest : public testing::TestWithParam<ClampCase> {};

TEST_P(ClampSettingsTest, IntoDialogRanges) {
  SaverSettings s = GetParam().stored;
  ClampSettings(s);
  const SaverSettings& e = GetParam().expected;
  EXPECT_EQ(s, e);
}

INSTANTIATE_TEST_SUITE_P(Table, ClampSettingsTest, testing::ValuesIn(kClampCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CheckCase {
  const char* name;
  NumberInput inputs[4];  // Life, Shells, Sparks, Power
  int failedEditId;       // 0: accepted
  uint32_t life, shells, sparks, power;
};

// The Save rules of the configuration dialog: empty boxes take 500/5/400/5; the first box out
// of range, in the order Life, Shells, Sparks, Power, gets the focus.
constexpr CheckCase kCheckCases[] = {
    {"AllValid", {{true, 250}, {true, 3}, {true, 900}, {true, 7}}, 0, 250, 3, 900, 7},
    {"EmptyShellsStoresFive", {{true, 500}, {false, 0}, {true, 400}, {true, 5}}, 0, 500, 5, 400, 5},
    {"AllEmpty", {{false, 0}, {false, 0}, {false, 0}, {false, 0}}, 0, 500, 5, 400, 5},
    {"Life20Refused", {{true, 20}, {true, 5}, {true, 400}, {true, 5}}, kLifeId, 0, 0, 0, 0},
    {"Life1001Refused", {{true, 1001}, {true, 5}, {true, 400}, {true, 5}}, kLifeId, 0, 0, 0, 0},
    {"Life50Accepted", {{true, 50}, {true, 1}, {true, 1}, {true, 1}}, 0, 50, 1, 1, 1},
    {"ShellsZeroRefused", {{true, 500}, {true, 0}, {true, 400}, {true, 5}}, kShellsId, 0, 0, 0, 0},
    {"Shells11Refused", {{true, 500}, {true, 11}, {true, 400}, {true, 5}}, kShellsId, 0, 0, 0, 0},
    {"Sparks10000Accepted", {{true, 500}, {true, 10}, {true, 10000}, {true, 10}}, 0, 500, 10, 10000, 10},
    {"Sparks10001Refused", {{true, 500}, {true, 5}, {true, 10001}, {true, 5}}, kSparksId, 0, 0, 0, 0},
    {"SparksZeroRefused", {{true, 500}, {true, 5}, {true, 0}, {true, 5}}, kSparksId, 0, 0, 0, 0},
    {"PowerZeroRefused", {{true, 500}, {true, 5}, {true, 400}, {true, 0}}, kPowerId, 0, 0, 0, 0},
    {"Power11Refused", {{true, 500}, {true, 5}, {true, 400}, {true, 11}}, kPowerId, 0, 0, 0, 0},
    {"FirstFailureWins", {{true, 1}, {true, 0}, {true, 0}, {true, 0}}, kLifeId, 0, 0, 0, 0},
    {"ShellsBeforePower", {{true, 100}, {true, 99}, {true, 1}, {true, 0}}, kShellsId, 0, 0, 0, 0},
};

class CheckNumbersTest : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckNumbersTest, SaveRules) {
  const CheckCase& c = GetParam();
  SaverSettings s = {1, 0, 1, 0, 0, 0, 0};
  const NumberCheck check = CheckNumbers(c.inputs, s);
  EXPECT_EQ(check.ok, c.failedEditId == 0);
  EXPECT_EQ(check.failedEditId, c.failedEditId);
  EXPECT_EQ(s.life, c.life);
  EXPECT_EQ(s.shells, c.shells);
  EXPECT_EQ(s.sparks, c.sparks);
  EXPECT_EQ(s.power, c.power);
  EXPECT_EQ(s.blur, 1u);  // switches are not the numbers' business
  EXPECT_EQ(s.farView, 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, CheckNumbersTest, testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingValueTable, StoredOrderAndNames) {
  const char* expected[] = {"Blur", "Air", "Far", "Life", "Shells", "Sparks", "Power"};
  ASSERT_EQ(std::size(SettingValueTable), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i)
    EXPECT_STREQ(SettingValueTable[i].name, expected[i]);
}

}  // namespace
