#include "common/dialog/dialog_template.h"
#include "common/dialog/tests/latin1_widener.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string_view>
#include <vector>

namespace {

int FailingWidener(const char*, uint16_t*, int) { return 0; }

constexpr DialogHeader kHeader{0x00000840, 2, 0, 0, 100, 50, "H\xED", 8, "A"};
constexpr DialogItem kItems[] = {
    {100, kStaticClass, nullptr, "Ok", 0, 8, 4, 20, 12, 0x50000000},
    {7, 0, "ud", nullptr, 0, 1, 2, 3, 4, 0x50810080},
};

// Worked out by hand from the DLGTEMPLATE and DLGITEMTEMPLATE formats.
constexpr uint8_t kExpected[] = {
    0x40, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // style, extended style
    0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x64, 0x00, 0x32, 0x00,  // count, x, y, cx, cy
    0x00, 0x00, 0x00, 0x00,                          // no menu, dialog class
    0x48, 0x00, 0xED, 0x00, 0x00, 0x00,              // title "Hí"
    0x08, 0x00, 0x41, 0x00, 0x00, 0x00,              // 8 point "A"
    0x00, 0x00,                                      // up to 4-byte boundary (36)
    0x00, 0x00, 0x00, 0x50, 0x00, 0x00, 0x00, 0x00,  // item 1 style, extended style
    0x08, 0x00, 0x04, 0x00, 0x14, 0x00, 0x0C, 0x00, 0x64, 0x00,  // x, y, cx, cy, id 100
    0xFF, 0xFF, 0x82, 0x00,                          // static atom
    0x4F, 0x00, 0x6B, 0x00, 0x00, 0x00,              // "Ok"
    0x00, 0x00,                                      // creation-data size
    0x00, 0x00,                                      // up to 4-byte boundary (68)
    0x80, 0x00, 0x81, 0x50, 0x00, 0x00, 0x00, 0x00,  // item 2 style, extended style
    0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x07, 0x00,
    0x75, 0x00, 0x64, 0x00, 0x00, 0x00,              // class name "ud"
    0x00, 0x00,                                      // empty title
    0x00, 0x00,                                      // creation-data size
};

constexpr uint8_t kGuard = 0xCC;

struct Built {
  DialogTemplate dialog;
  std::vector<uint8_t> storage;  // block plus guard bytes behind it
};

Built Build(size_t blockSize, TextWidener widen, const DialogItem* items, size_t count) {
  Built built;
  built.storage.assign(blockSize + 64, kGuard);
  std::memset(built.storage.data(), 0, blockSize);
  BeginDialogTemplate(built.dialog, built.storage.data(), blockSize, widen, kHeader);
  for (size_t i = 0; i < count; ++i) AddDialogItem(built.dialog, items[i]);
  return built;
}

TEST(DialogTemplate, WritesHeaderAndItemsAligned) {
  Built built = Build(256, WidenLatin1, kItems, 2);
  ASSERT_TRUE(DialogTemplateComplete(built.dialog));
  ASSERT_EQ(built.dialog.position, sizeof kExpected);
  EXPECT_EQ(0, std::memcmp(built.storage.data(), kExpected, sizeof kExpected));
  for (size_t i = sizeof kExpected; i < 256; ++i) ASSERT_EQ(built.storage[i], 0) << i;
}

TEST(DialogTemplate, IconOrdinalReplacesTitle) {
  constexpr DialogItem kIcon[] = {{101, kStaticClass, nullptr, "ignored", 500, 260, 62, 0, 0,
                                   0x50000003}};
  DialogHeader oneItem = kHeader;
  oneItem.itemCount = 1;
  std::vector<uint8_t> block(128, 0);
  DialogTemplate dialog;
  BeginDialogTemplate(dialog, block.data(), block.size(), WidenLatin1, oneItem);
  AddDialogItem(dialog, kIcon[0]);
  ASSERT_TRUE(DialogTemplateComplete(dialog));
  // Item at 36: 18 bytes of fixed fields, then class 0xFFFF 0x0082, title 0xFFFF 500.
  const uint8_t expected[] = {0xFF, 0xFF, 0x82, 0x00, 0xFF, 0xFF, 0xF4, 0x01, 0x00, 0x00};
  EXPECT_EQ(0, std::memcmp(block.data() + 36 + 18, expected, sizeof expected));
  EXPECT_EQ(dialog.position, 36u + 18 + sizeof expected);
}

struct SizeCase {
  std::string_view name;
  size_t blockSize;
  bool complete;
};
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }
// The exact size of the template above is 96 bytes; every write before that must fit.
constexpr SizeCase kSizeCases[] = {
    {"ExactFit", 96, true},    {"OneByteShort", 95, false}, {"CutInLastItem", 80, false},
    {"CutInFirstItem", 40, false}, {"CutInTitle", 24, false}, {"CutInHeader", 10, false},
    {"NoBlock", 0, false},
};

class DialogTemplateSize : public testing::TestWithParam<SizeCase> {};

TEST_P(DialogTemplateSize, RefusesWithoutOverrun) {
  const SizeCase& c = GetParam();
  Built built = Build(c.blockSize, WidenLatin1, kItems, 2);
  EXPECT_EQ(DialogTemplateComplete(built.dialog), c.complete);
  EXPECT_LE(built.dialog.position, c.blockSize);
  for (size_t i = c.blockSize; i < built.storage.size(); ++i) {
    ASSERT_EQ(built.storage[i], kGuard) << "written past the block at " << i;
  }
  if (c.complete) {
    EXPECT_EQ(0, std::memcmp(built.storage.data(), kExpected, sizeof kExpected));
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, DialogTemplateSize, testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DialogTemplate, OverflowIsSticky) {
  // A big item after a failed one must not be written where the failed one stopped.
  Built built = Build(50, WidenLatin1, kItems, 1);
  ASSERT_TRUE(built.dialog.overflow);
  size_t stoppedAt = built.dialog.position;
  built.dialog.blockSize = built.storage.size();  // even with room now, nothing more is written
  AddDialogItem(built.dialog, kItems[1]);
  EXPECT_EQ(built.dialog.position, stoppedAt);
  EXPECT_FALSE(DialogTemplateComplete(built.dialog));
}

TEST(DialogTemplate, ItemCountMustMatch) {
  EXPECT_FALSE(DialogTemplateComplete(Build(256, WidenLatin1, kItems, 1).dialog));
  DialogItem three[] = {kItems[0], kItems[1], kItems[0]};
  EXPECT_FALSE(DialogTemplateComplete(Build(256, WidenLatin1, three, 3).dialog));
}

TEST(DialogTemplate, FailedConversionRefused) {
  EXPECT_FALSE(DialogTemplateComplete(Build(256, FailingWidener, kItems, 2).dialog));
}

}  // namespace
