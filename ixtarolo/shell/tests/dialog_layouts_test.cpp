// The bytes of both dialog templates, read back and compared with the layouts' tables.
#include "ixtarolo/shell/dialog_layouts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/dialog/tests/latin1_widener.h"
#include "ixtarolo/shell/about_texts.h"
#include "ixtarolo/shell/tests/dialog_expectations.h"
#include "ixtarolo/shell/tests/template_reader.h"

namespace {

// N is deduced from the expected table, so a table that gains or loses a row also changes the item
// count demanded here. Item i is compared with row i.
template <size_t N>
void ExpectItems(const ReadTemplate& t, const ExpectedControl (&expected)[N]) {
  // Has to stop here on a mismatch, because the loop indexes the items up to N.
  ASSERT_EQ(t.items.size(), N);
  for (size_t i = 0; i < N; ++i) {
    SCOPED_TRACE(testing::Message() << "item " << i + 1 << ", id " << expected[i].id);
    const ReadItem& item = t.items[i];
    // Windows requires each item of a dialog template to start on a four-byte boundary.
    EXPECT_EQ(item.offset % 4, 0u);
    EXPECT_EQ(item.style, expected[i].style);
    EXPECT_EQ(item.extendedStyle, 0u);
    EXPECT_EQ(item.x, expected[i].x);
    EXPECT_EQ(item.y, expected[i].y);
    EXPECT_EQ(item.cx, expected[i].cx);
    EXPECT_EQ(item.cy, expected[i].cy);
    EXPECT_EQ(item.id, expected[i].id);
    EXPECT_EQ(item.classAtom, expected[i].classAtom);
    EXPECT_EQ(item.titleOrdinal, expected[i].iconOrdinal);
    // Rows without text are skipped, among them the link, whose label the About box test checks
    // itself.
    if (expected[i].text != nullptr) {
      // The table holds single-byte text while the template stores UTF-16, so the expected text is
      // widened first.
      EXPECT_EQ(item.title, Latin1ToUtf16(expected[i].text));
    }
    EXPECT_EQ(item.creationDataSize, 0);
  }
}

TEST(MainDialogTemplate, MatchesTheLayout) {
  std::vector<uint8_t> block(kMainDialogBlockSize, 0);
  DialogTemplate dialog;
  BeginDialogTemplate(dialog, block.data(), block.size(), WidenLatin1, kMainDialogHeader);
  for (const DialogItem& item : MainDialogTable) AddDialogItem(dialog, item);
  ASSERT_TRUE(DialogTemplateComplete(dialog));
  ReadTemplate t = ReadDialogTemplate(block.data(), block.size());
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.style, 0x80CA0848u);
  EXPECT_EQ(t.extendedStyle, 0u);
  EXPECT_EQ(t.itemCount, 33);
  EXPECT_EQ(t.x, 0);
  EXPECT_EQ(t.y, 0);
  EXPECT_EQ(t.cx, 302);
  EXPECT_EQ(t.cy, 214);
  EXPECT_EQ(t.menu, 0);
  EXPECT_EQ(t.windowClass, 0);
  EXPECT_EQ(t.title, u"Ixtarolo");
  EXPECT_EQ(t.pointSize, 8);
  EXPECT_EQ(t.faceName, u"Ms Sans Serif");
  // The reader must stop where the builder stopped; a difference means that they disagree on the
  // length of some part even if the fields compared so far match.
  EXPECT_EQ(t.end, dialog.position);
  ExpectItems(t, kExpectedMainControls);
  // Compares with a UTF-16 literal, so the accented letter is also checked without the
  // Latin1ToUtf16 helper that ExpectItems relies on.
  EXPECT_EQ(t.items[0].title, u"Persona F\u00EDsica");
}

TEST(AboutBoxTemplate, MatchesTheLayout) {
  std::vector<uint8_t> block(kAboutBoxBlockSize, 0);
  char label[64];
  MakeLinkLabel("https://www.example.org/ixtarolo/", label, sizeof label);
  // The run-time label goes into a copy of the row, which leaves AboutBoxTable itself unchanged.
  DialogItem link = AboutBoxTable[0];
  link.text = label;
  DialogTemplate dialog;
  BeginDialogTemplate(dialog, block.data(), block.size(), WidenLatin1, kAboutBoxHeader);
  AddDialogItem(dialog, link);
  AddDialogItem(dialog, AboutBoxTable[1]);
  ASSERT_TRUE(DialogTemplateComplete(dialog));
  ReadTemplate t = ReadDialogTemplate(block.data(), block.size());
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.style, 0x00080840u);
  EXPECT_EQ(t.itemCount, 2);
  EXPECT_EQ(t.cx, 256);
  EXPECT_EQ(t.cy, 240);
  EXPECT_EQ(t.title, u"Acerca de Ixtarolo");
  EXPECT_EQ(t.pointSize, 8);
  EXPECT_EQ(t.faceName, u"MS Sans Serif");
  ExpectItems(t, kExpectedAboutControls);
  // The link's row has no text, so ExpectItems passed over this title.
  EXPECT_EQ(t.items[0].title, u"[ www.example.org ]");
}

}  // namespace
