#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "ixtarolo/engine/company.h"
#include "ixtarolo/engine/identifiers.h"
#include "ixtarolo/engine/names.h"

namespace {

struct PhraseShape {
  const char* name;
  const PhraseTable* table;
  int rows;
  size_t rowWidth;  // bytes per stored row: the longest phrase and its NUL
};

// Expected values: the row counts and row widths the tables are stored with.
const PhraseShape kPhraseShapes[] = {
    {"ParticleTable", &ParticleTable, 25, 14},
    {"CompanyWordTable", &CompanyWordTable, 13, 8},
};

TEST(PhraseTablesTest, RowsEndInOneSpaceAndFitTheirWidth) {
  for (const PhraseShape& shape : kPhraseShapes) {
    EXPECT_EQ(shape.table->count, shape.rows) << shape.name;
    for (int i = 0; i < shape.table->count; ++i) {
      const std::string_view row = shape.table->rows[i];
      EXPECT_LT(row.size(), shape.rowWidth) << shape.name << " row " << i;
      ASSERT_GE(row.size(), 2u) << shape.name << " row " << i;
      EXPECT_EQ(row.back(), ' ') << shape.name << " row " << i;
      EXPECT_NE(row[row.size() - 2], ' ') << shape.name << " row " << i;
    }
  }
}

TEST(CompanySuffixTableTest, ElevenEndingsWithLeadingSpaceInRowsOf15) {
  ASSERT_EQ(sizeof CompanySuffixTable / sizeof CompanySuffixTable[0], 11u);
  for (const std::string_view ending : CompanySuffixTable) {
    EXPECT_EQ(ending.front(), ' ') << ending;
    EXPECT_LT(ending.size(), 15u) << ending;
  }
}

// Expected values: the state list is shown padded to 19 characters, codes are two capitals;
// the dialog opens on row 13 (Jalisco) and row 17 is born abroad.
TEST(StateTableTest, PaddedNamesAndCodes) {
  for (const StateRow& row : StateTable) {
    EXPECT_EQ(std::strlen(row.displayName), 19u) << row.displayName;
    ASSERT_EQ(std::strlen(row.code), 2u) << row.displayName;
    EXPECT_TRUE(row.code[0] >= 'A' && row.code[0] <= 'Z' && row.code[1] >= 'A' &&
                row.code[1] <= 'Z')
        << row.code;
  }
  EXPECT_STREQ(StateTable[0].displayName, "Aguascalientes     ");
  EXPECT_STREQ(StateTable[2].displayName, "Baja California Sur");
  EXPECT_STREQ(StateTable[13].code, "JC");
  EXPECT_STREQ(StateTable[17].displayName, "Nacido Extranjero  ");
  EXPECT_STREQ(StateTable[17].code, "NE");
  EXPECT_STREQ(StateTable[32].code, "ZS");
}

TEST(SexTableTest, HombreAndMujer) {
  EXPECT_STREQ(SexTable[0].displayName, "Hombre");
  EXPECT_STREQ(SexTable[0].letter, "H");
  EXPECT_STREQ(SexTable[1].displayName, "Mujer");
  EXPECT_STREQ(SexTable[1].letter, "M");
}

}  // namespace
