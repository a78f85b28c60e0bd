/*
 * Checks the ten-character stem that opens both the RFC and the CURP: four letters taken from the
 * names, then six date digits. StemOf sends typed names through MakePersonRequest and
 * PreparePerson to BuildPersonStem for one kind of key, and a further test requires
 * BuildPersonStems to give the same two results in one call. The word masking and the date digits,
 * the two steps that can be tested without a person, are then called directly.
 */
#include "ixtarolo/engine/stem.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ixtarolo/engine/date_part.h"
#include "ixtarolo/engine/tests/test_text.h"

namespace {

// Accented letters are written as single-byte escapes. A literal is split after an escape when the
// next letter is itself a hex digit, as in "Mar\xED" "a", because the escape would otherwise
// swallow it. The two stems part mainly when a surname is missing: for Gómez and Pedro the RFC
// takes a second letter from the given name (GOPD), while the CURP puts X in the missing surname's
// place (GOXP).
struct StemCase {
  std::string_view name;
  std::string_view paternal, maternal, given;
  int year, month, day;
  std::string_view rfcStem, curpStem;
};

// Expected values: the worked examples of the person key stems; the rows below the blank
// line are the filler decisions (X for a missing letter, X for a space in a key).
constexpr StemCase kStemCases[] = {
    {"PerezLopezJuan", "P\xE9rez", "L\xF3pez", "Juan", 1985, 7, 14, "PELJ850714", "PELJ850714"},
    {"DeLaCruzMunoz", "de la Cruz", "Mu\xF1oz", "Mar\xED" "a de los \xC1ngeles", 2001, 12, 3,
     "CUMA011203", "CUMA011203"},
    {"LiWongJoseLuis", "Li", "Wong", "Jos\xE9 Luis", 1999, 2, 28, "LIWL990228", "LIWL990228"},
    {"NgXuMariaJoseLuisa", "Ng", "Xu", "Mar\xED" "a Jos\xE9 Luisa", 1977, 11, 21, "NGXJ771121",
     "NGXJ771121"},
    {"NgWongMariaJoseLuisa", "Ng", "Wong", "Mar\xED" "a Jos\xE9 Luisa", 1977, 11, 21, "NGWL771121",
     "NGWL771121"},
    {"PaternalOnlyGomez", "G\xF3mez", "", "Pedro", 1990, 10, 10, "GOPD901010", "GOXP901010"},
    {"MaternalOnlyGomez", "", "G\xF3mez", "Pedro", 1990, 10, 10, "GOPE901010", "XXGP901010"},
    {"NoSurnames", "", "", "Pedro", 1990, 10, 10, "XXXP901010", "XXXP901010"},
    {"PaternalOnlyRios", "R\xEDos", "", "Ana", 1990, 10, 10, "RIAN901010", "RIXA901010"},
    {"PaternalOnlyTwoLetters", "Ab", "", "Ana", 1990, 10, 10, "ABAN901010", "ABXA901010"},
    {"OneLetterPaternal", "O", "Ruiz", "Ana", 1970, 1, 9, "OXRA700109", "OXRA700109"},
    {"OneLetterPaternalOnly", "O", "", "Ana", 1990, 10, 10, "OXXA901010", "OXXA901010"},
    {"InconvenientCaca", "C\xE1" "ceres", "Castro", "Ana", 1988, 8, 8, "CACX880808", "CXCA880808"},
    {"EnyeDropped", "Pe\xF1" "a", "N\xFA\xF1" "ez", "I\xF1" "aki", 2010, 4, 30, "PENI100430",
     "PENI100430"},

    {"OneLetterMaternalOnly", "", "O", "Ana", 1990, 10, 10, "OXAN901010", "XXOA901010"},
    {"OneLetterGivenName", "", "Ruiz", "A", 1990, 10, 10, "RUAX901010", "XXRA901010"},
    {"GivenNameFirstWordOneLetter", "", "Ruiz", "A Luis", 1990, 10, 10, "RUAX901010",
     "XXRA901010"},
    {"GivenNamesAbbreviatedMa", "P\xE9rez", "", "Ma. Elena", 1985, 7, 14, "PEMX850714",
     "PEXM850714"},
    {"GivenNamesIoLuis", "P\xE9rez", "", "Io Luis", 1985, 7, 14, "PEIX850714", "PEXI850714"},
    {"GivenNamesOnlyDropped", "P\xE9rez", "L\xF3pez", "12", 1985, 7, 14, "PELX850714",
     "PELX850714"},
    {"NothingUsable", "", "", "", 1985, 7, 14, "XXXX850714", "XXXX850714"},
    {"DigitsBeforeSurname", "12 L\xF3pez", "", "Juan", 1985, 7, 14, "LOJN850714", "LOXJ850714"},
    {"DoubleSpaceInParticle", "De  la Cruz", "Mu\xF1oz", "Ana", 2001, 12, 3, "CUMA011203",
     "CUMA011203"},
};

// Sex and state are left empty because the stem holds only name letters and date digits. Returning
// the buffer as std::string copies it up to the NUL before the local array goes away.
std::string StemOf(const StemCase& c, KeyKind kind) {
  const Person person{c.paternal, c.maternal, c.given, c.year, c.month, c.day, "", ""};
  char stem[kFieldSize];
  BuildPersonStem(PreparePerson(MakePersonRequest(person)), kind, stem);
  return stem;
}

class StemTest : public testing::TestWithParam<StemCase> {};

TEST_P(StemTest, RfcStem) {
  EXPECT_EQ(StemOf(GetParam(), KeyKind::Rfc), GetParam().rfcStem);
}

TEST_P(StemTest, CurpStem) {
  EXPECT_EQ(StemOf(GetParam(), KeyKind::Curp), GetParam().curpStem);
}

// Both stems at once give what each gives alone.
TEST_P(StemTest, BothStemsAtOnce) {
  // Guards against the combined call and the single one drifting apart. It compares them with each
  // other, while the two tests above hold the single results to the expected values.
  const StemCase& c = GetParam();
  const Person person{c.paternal, c.maternal, c.given, c.year, c.month, c.day, "", ""};
  char rfcStem[kFieldSize];
  char curpStem[kFieldSize];
  BuildPersonStems(PreparePerson(MakePersonRequest(person)), rfcStem, curpStem);
  EXPECT_EQ(std::string(rfcStem), StemOf(c, KeyKind::Rfc));
  EXPECT_EQ(std::string(curpStem), StemOf(c, KeyKind::Curp));
}

INSTANTIATE_TEST_SUITE_P(People, StemTest, testing::ValuesIn(kStemCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// A row of -1 means the word is not in the list and the letters must come back unchanged. Cáceres
// Castro Ana shows the rule in a full stem: the letters CACA become CACX for the RFC and CXCA for
// the CURP.
struct MaskCase {
  std::string_view name;
  std::string_view letters;
  KeyKind kind;
  std::string_view expected;
  int row;
};

// Expected values: the inconvenient-word list and its masking rule (fourth letter for the
// RFC, second for the CURP); the row is the word's place in the stored order.
constexpr MaskCase kMaskCases[] = {
    {"CacaRfc", "CACA", KeyKind::Rfc, "CACX", 1},
    {"CacaCurp", "CACA", KeyKind::Curp, "CXCA", 1},
    {"FirstWord", "BUEI", KeyKind::Rfc, "BUEX", 0},
    {"LastWord", "ROBO", KeyKind::Curp, "RXBO", 45},
    {"PeneRfc", "PENE", KeyKind::Rfc, "PENX", 42},
    {"NotAWord", "PELJ", KeyKind::Rfc, "PELJ", -1},
};

class MaskInconvenientWordTest : public testing::TestWithParam<MaskCase> {};

TEST_P(MaskInconvenientWordTest, MasksListedWords) {
  const MaskCase& c = GetParam();
  // The function masks in place, so it gets a writable copy. The array has exactly kKeyLetters
  // characters and no NUL, so a case must not be longer than that and the result has to be
  // compared by length.
  char letters[kKeyLetters];
  std::copy(c.letters.begin(), c.letters.end(), letters);
  // This call both returns the row and changes the letters, so it must come before the comparison
  // of the letters.
  EXPECT_EQ(MaskInconvenientWord(letters, c.kind), c.row);
  EXPECT_EQ(std::string_view(letters, kKeyLetters), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Words, MaskInconvenientWordTest, testing::ValuesIn(kMaskCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// Agrees with the LastWord case above, whose row 45 is the last of 46 counted from 0. Adding or
// moving words means updating this count and the rows in the table.
TEST(InconvenientWordsTest, ListHas46Words) {
  EXPECT_EQ(sizeof InconvenientWords / sizeof InconvenientWords[0], 46u);
}

// Long values are cut differently by part. The year keeps its third and fourth digits from the
// left, so 12345 gives 34 and 65535 gives 53, and a short year is first padded to four digits, so
// 985 gives 85. Month and day keep their last two digits, so 123 and 456 give 23 and 56. The
// result therefore stays at six digits whatever the input in these rows.
struct DateCase {
  std::string_view name;
  int year, month, day;
  std::string_view expected;
};

// Expected values: the date-part rule (third and fourth year digits, two-digit month and day);
// the last rows are the fixed-length decision for values no calendar check would pass.
constexpr DateCase kDateCases[] = {
    {"July1985", 1985, 7, 14, "850714"},
    {"Year2001", 2001, 1, 2, "010102"},
    {"FiveDigitYear", 12345, 12, 31, "341231"},
    {"ThreeDigitYearPadded", 985, 7, 14, "850714"},
    {"OneDigitYearPadded", 5, 7, 14, "050714"},
    {"LargestYearField", 65535, 1, 1, "530101"},
    {"ThreeDigitMonthAndDay", 1985, 123, 456, "852356"},
    {"Zeros", 0, 0, 0, "000000"},
};

class DatePartTest : public testing::TestWithParam<DateCase> {};

TEST_P(DatePartTest, SixDigits) {
  const DateCase& c = GetParam();
  // DatePart gets room for exactly six digits and no NUL, so the view below needs the explicit
  // length.
  char digits[6];
  DatePart(c.year, c.month, c.day, digits);
  EXPECT_EQ(std::string_view(digits, 6), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Dates, DatePartTest, testing::ValuesIn(kDateCases),
                         [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
