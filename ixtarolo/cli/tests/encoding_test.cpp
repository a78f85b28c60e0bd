/*
 * Runs tables of texts through ToCp1252, Utf16ToUtf8 and LooksLikeUtf8Letters and compares the
 * results with values written out by hand. A parameterised suite turns each row into its own test,
 * named by CaseName from the row's label, so labels must stay distinct within a table even after
 * other characters become underscores. The round trip has no table: it feeds what Cp1252ToUtf8
 * writes back into ToCp1252. The tests share no changing state, so they can run in any order.
 */
#include "ixtarolo/cli/encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ixtarolo/engine/tests/test_text.h"

namespace {

struct Case {
  std::string_view name;
  // A view, so that a row can hold a NUL: such rows give the length themselves, because a view
  // made from a plain literal ends at the first zero byte.
  std::string_view input;
  TextEncoding encoding;
  ConversionError error;
  // Counted from 1, at the start of the character that cannot be converted: in "ab\xC3" the cut
  // sequence begins at 3. Rows that succeed hold 0, which is not compared.
  size_t position;
  // Windows-1252 bytes, compared only when the row expects no error; what a refused text leaves in
  // the output string is not checked.
  std::string_view expected;
};

// Expected values: the Windows-1252 code chart (0x80 to 0x9F from its Unicode mapping, five
// bytes undefined) and the UTF-8 rules (no overlong forms, no surrogates).
constexpr Case kCases[] = {
    {"AsciiUnchanged", "Juan Perez", TextEncoding::Utf8, ConversionError::None, 0, "Juan Perez"},
    {"SpanishLetters", "P\xC3\xA9rez Mu\xC3\xB1oz \xC3\x91", TextEncoding::Utf8,
     ConversionError::None, 0, "P\xE9rez Mu\xF1oz \xD1"},
    {"EuroSign", "\xE2\x82\xAC", TextEncoding::Utf8, ConversionError::None, 0, "\x80"},
    {"CurlyQuote", "O\xE2\x80\x99" "Brien", TextEncoding::Utf8, ConversionError::None, 0,
     "O\x92" "Brien"},
    {"ChineseRefused", "Li \xE6\x9D\x8E", TextEncoding::Utf8, ConversionError::NotInCp1252, 4,
     ""},
    {"EmojiRefused", "a\xF0\x9F\x98\x80", TextEncoding::Utf8, ConversionError::NotInCp1252, 2, ""},
    {"TruncatedSequence", "ab\xC3", TextEncoding::Utf8, ConversionError::InvalidUtf8, 3, ""},
    {"OverlongSlash", "\xC0\xAF", TextEncoding::Utf8, ConversionError::InvalidUtf8, 1, ""},
    {"EncodedSurrogate", "\xED\xA0\x80", TextEncoding::Utf8, ConversionError::InvalidUtf8, 1, ""},
    {"AccentsInShortEnds", "\xC3\x81vila Ib\xC3\xA1\xC3\xB1" "ez O Jos\xC3\xA9", TextEncoding::Utf8,
     ConversionError::None, 0, "\xC1vila Ib\xE1\xF1" "ez O Jos\xE9"},
    {"NulInShortEnd", std::string_view("Ruiz\0ab", 7), TextEncoding::Utf8,
     ConversionError::NulCharacter, 5, ""},
    {"Latin1BytesAsUtf8", "Mu\xF1oz", TextEncoding::Utf8, ConversionError::InvalidUtf8, 3, ""},
    {"NulRefused", std::string_view("a\0b", 3), TextEncoding::Utf8, ConversionError::NulCharacter,
     2, ""},
    {"Cp1252Passes", "Mu\xF1oz \x80", TextEncoding::Cp1252, ConversionError::None, 0,
     "Mu\xF1oz \x80"},
    {"Cp1252UndefinedByte", "ab\x81", TextEncoding::Cp1252, ConversionError::NotInCp1252, 3, ""},
    {"Cp1252Undefined9D", "\x9D", TextEncoding::Cp1252, ConversionError::NotInCp1252, 1, ""},
    {"Cp1252Nul", std::string_view("\0", 1), TextEncoding::Cp1252, ConversionError::NulCharacter,
     1, ""},
};

class ToCp1252Test : public testing::TestWithParam<Case> {};

TEST_P(ToCp1252Test, Converts) {
  const Case& c = GetParam();
  std::string out;
  const ConversionResult result = ToCp1252(c.input, c.encoding, out);
  EXPECT_EQ(result.error, c.error);
  if (c.error == ConversionError::None) {
    EXPECT_EQ(out, c.expected);
  } else {
    EXPECT_EQ(result.position, c.position);
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, ToCp1252Test, testing::ValuesIn(kCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// Every defined byte survives the trip to UTF-8 and back.
TEST(Cp1252ToUtf8Test, RoundTripsEveryDefinedByte) {
  // Starts at 1 because ToCp1252 refuses a NUL with an error of its own.
  for (int b = 1; b < 256; ++b) {
    // These five bytes have no character in Windows-1252, which leaves 250 to try.
    if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) continue;
    const std::string byte(1, static_cast<char>(b));
    std::string back;
    // A byte that fails to convert ends the test here, while a wrong byte in the check below lets
    // the loop go on and report the others. Byte 0x80, for one, becomes E2 82 AC and must come
    // back as 0x80.
    ASSERT_EQ(ToCp1252(Cp1252ToUtf8(byte), TextEncoding::Utf8, back).error,
              ConversionError::None)
        << "byte " << b;
    EXPECT_EQ(back, byte) << "byte " << b;
  }
}

struct WideCase {
  std::string_view name;
  std::u16string_view input;
  std::string_view expected;
};

// Expected values: the UTF-8 encoding of each code point; a lone surrogate is U+FFFD.
constexpr WideCase kWideCases[] = {
    {"Ascii", u"Juan", "Juan"},
    {"EAcute", u"P\u00E9rez", "P\xC3\xA9rez"},
    {"Euro", u"\u20AC", "\xE2\x82\xAC"},
    {"SurrogatePair", u"\U0001F600", "\xF0\x9F\x98\x80"},
    {"LoneHighSurrogate", std::u16string_view(u"a\xD800" "b", 3), "a\xEF\xBF\xBD" "b"},
    {"LoneLowSurrogate", std::u16string_view(u"\xDC00", 1), "\xEF\xBF\xBD"},
};

class Utf16ToUtf8Test : public testing::TestWithParam<WideCase> {};

TEST_P(Utf16ToUtf8Test, Converts) {
  const WideCase& c = GetParam();
  // The size counts 16-bit units, not characters: U+1F600 goes in as the two units D83D DE00 and
  // comes out as four bytes. The cast is needed because char16_t is a type distinct from uint16_t.
  EXPECT_EQ(Utf16ToUtf8(reinterpret_cast<const uint16_t*>(c.input.data()), c.input.size()),
            c.expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf16ToUtf8Test, testing::ValuesIn(kWideCases),
                         [](const auto& info) { return CaseName(info.param.name); });

struct LettersCase {
  std::string_view name;
  std::string_view input;  // as read from a Windows-1252 file
  // True needs a letter in UTF-8 form and valid UTF-8 throughout: C3 A9 is enough alone, but a
  // stray E9 after it makes the answer false. Plain ASCII is false, as it reads the same in both
  // encodings.
  bool utf8Letters;
};

// Expected values: UTF-8 writes the Latin-1 letters (U+00C0 to U+00FF without the two signs
// of arithmetic) as C3 80 to C3 BF; the long cases put eight ASCII bytes and more before the
// byte that decides.
constexpr LettersCase kLettersCases[] = {
    {"AccentedLetter", "P\xC3\xA9rez", true},
    {"LetterAfterLongAscii", "Rodriguez Hernandez P\xC3\xA9rez", true},
    {"EnyeAfterLongAscii", "12345678abcdefgh\xC3\x91", true},
    {"OnlyAscii", "Rodriguez Hernandez", false},
    {"Windows1252Letter", "P\xE9rez", false},
    {"InvalidUtf8AfterALetter", "abcdefgh\xC3\xA9\xE9", false},
    {"SymbolNotALetter", "abcdefgh\xC2\xA9", false},
    {"MultiplicationSign", "abcdefgh\xC3\x97", false},
};

class LooksLikeUtf8LettersTest : public testing::TestWithParam<LettersCase> {};

TEST_P(LooksLikeUtf8LettersTest, FindsUtf8Letters) {
  EXPECT_EQ(LooksLikeUtf8Letters(GetParam().input), GetParam().utf8Letters);
}

INSTANTIATE_TEST_SUITE_P(Texts, LooksLikeUtf8LettersTest, testing::ValuesIn(kLettersCases),
                         [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
