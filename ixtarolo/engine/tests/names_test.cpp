#include "ixtarolo/engine/names.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <tuple>

#include "ixtarolo/engine/tests/test_text.h"

namespace {

// The std::string copy supplies the closing NUL that a string_view does not promise, and it lives
// until the whole call has finished.
FieldText Text(std::string_view s) {
  return MakeFieldText(std::string(s).c_str());
}

struct NormaliseCase {
  std::string_view name;
  // An escape is split from the text when the next letter is also a hex digit: "\xF1" "aloza" is
  // an enye and then an a, whereas "\xF1aloza" would take the a into the escape.
  std::string_view source;  // Windows-1252 bytes
  EnyeRule rule;
  std::string_view expected;
};

// Expected values: the worked normalisation examples and the byte rules of normalisation.
constexpr NormaliseCase kNormaliseCases[] = {
    {"MixedTextDropEnye", "Pe\xF1" "aloza G\xF3mez-\xDCn\xE4 12 ab", EnyeRule::DropEnye, "PEALOZA GOMEZUNA  AB"},
    {"MixedTextEnyeAsX", "Pe\xF1" "aloza G\xF3mez-\xDCn\xE4 12 ab", EnyeRule::EnyeAsX, "PEXALOZA GOMEZUNA  AB"},
    {"AccentedParticleName", "Mar\xED" "a de los \xC1ngeles", EnyeRule::DropEnye, "MARIA DE LOS ANGELES"},
    {"FullStopDropped", "Ma. de Guadalupe", EnyeRule::DropEnye, "MA DE GUADALUPE"},
    {"CapitalEnyeDropped", "PE\xD1" "A", EnyeRule::DropEnye, "PEA"},
    {"CapitalEnyeAsX", "PE\xD1" "A", EnyeRule::EnyeAsX, "PEXA"},
    {"HyphenJoinsWords", "G\xF3mez-Ru\xEDz", EnyeRule::DropEnye, "GOMEZRUIZ"},
    {"DigitsLeaveTheirSpace", "12 AB", EnyeRule::DropEnye, " AB"},
    {"AllAcuteAndDiaeresis",
     "\xE1\xC1\xE4\xC4\xE9\xC9\xEB\xCB\xED\xCD\xEF\xCF\xF3\xD3\xF6\xD6\xFA\xDA\xFC\xDC", EnyeRule::DropEnye,
     "AAAAEEEEIIIIOOOOUUUU"},
    {"GraveCircumflexCedillaDropped", "\xE0\xE2\xE8\xEA\xE7\xC7z", EnyeRule::DropEnye, "Z"},
    {"ControlAndPunctuationDropped", "a\t\r\n&',.-b", EnyeRule::DropEnye, "AB"},
    {"SpacesKept", "  a  b ", EnyeRule::DropEnye, "  A  B "},
    {"Empty", "", EnyeRule::EnyeAsX, ""},
    // Long names: words of letters and spaces, bytes just outside the letters, and an accent
    // or a run of spaces inside a word.
    {"LongAsciiName", "Rodriguez de la Cruz y Ortega", EnyeRule::DropEnye,
     "RODRIGUEZ DE LA CRUZ Y ORTEGA"},
    {"BytesBesideTheLetters", "abc{def[ghi@jkl`Az^~ Za", EnyeRule::DropEnye, "ABCDEFGHIJKLAZ ZA"},
    {"AccentInsideAWord", "abcdef\xE9gh Mu\xF1ozabc", EnyeRule::EnyeAsX, "ABCDEFEGH MUXOZABC"},
    {"SpaceRunsInsideWords", "ab  cd  ef  gh  ij", EnyeRule::DropEnye, "AB  CD  EF  GH  IJ"},
};

// The fast normalisation and its plain form run through the same cases.
class NormaliseNameTest : public testing::TestWithParam<std::tuple<NormaliseCase, bool>> {};

TEST_P(NormaliseNameTest, WritesCapitalsAndSpaces) {
  const NormaliseCase& c = std::get<0>(GetParam());
  const bool plainly = std::get<1>(GetParam());
  const FieldText source = Text(c.source);
  const FieldText written = plainly ? NormaliseNamePlainly(source.text, c.rule)
                                    : NormaliseName(source.text, c.rule);
  EXPECT_EQ(View(written), c.expected);
  // Tidied, both forms agree too, and on whether an enye was read.
  bool fastEnye = false;
  bool plainEnye = true;
  EXPECT_EQ(View(NormaliseTidied(source.text, c.rule, &fastEnye)),
            View(NormaliseTidiedPlainly(source.text, c.rule, &plainEnye)));
  EXPECT_EQ(fastEnye, plainEnye);
  EXPECT_EQ(fastEnye, c.source.find_first_of("\xF1\xD1") != std::string_view::npos);
}

INSTANTIATE_TEST_SUITE_P(Names, NormaliseNameTest,
                         testing::Combine(testing::ValuesIn(kNormaliseCases), testing::Bool()),
                         [](const auto& info) {
                           return CaseName(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_plainly" : "_fast");
                         });

// Passes the typed pointer directly instead of going through Text, so the limit is tested in
// NormaliseName itself and not in the helper.
TEST(NormaliseNameTest, LongInputCutTo259Bytes) {
  const std::string typed(400, 'a');
  const FieldText normalised = NormaliseName(typed.c_str(), EnyeRule::DropEnye);
  EXPECT_EQ(normalised.length, 259);
  EXPECT_EQ(View(normalised), std::string(259, 'A'));
}

// Shared by three tables. In kStripCases the input is already normalised; in kPrepareCases and
// kTidyCases it is text as typed.
struct TextCase {
  std::string_view name;
  std::string_view input;
  std::string_view expected;
};

// Expected values: the particle-removal rules and examples (one row removed, first match wins).
constexpr TextCase kStripCases[] = {
    {"CompoundMariaParticle", "MARIA DE LA LUZ", "LUZ"},
    {"RemovedOnlyOnce", "DE LA DE LA O", "DE LA O"},
    {"RowWithoutTrailingSpaceKept", "DE", "DE"},
    {"ExactRowBecomesEmpty", "DE LA ", ""},
    {"LeadingSpaceBlocksRemoval", " DE LA CRUZ", " DE LA CRUZ"},
    {"NoMaDeRow", "MA DE GUADALUPE", "MA DE GUADALUPE"},
    {"JoseDeLeavesLa", "JOSE DE LA CRUZ", "LA CRUZ"},
    {"YParticle", "Y GASSET", "GASSET"},
    {"NoJRow", "J LUIS", "J LUIS"},
    {"MDelRow", "M DEL CARMEN", "CARMEN"},
    {"WordStartingLikeRow", "DELGADO", "DELGADO"},
    {"Empty", "", ""},
};

class LeadingPhraseTest : public testing::TestWithParam<TextCase> {};

// LeadingPhraseLength gives the number of characters to skip, 0 when no row matches. "MARIA DE LA
// LUZ" skips 12 and leaves LUZ; "JOSE DE LA CRUZ" skips 8 and leaves LA CRUZ, since a second
// particle is not looked for.
TEST_P(LeadingPhraseTest, RemovesFirstMatchingParticle) {
  const TextCase& c = GetParam();
  const int skip = LeadingPhraseLength(c.input, ParticleTable);
  // The skip may equal the whole length, as for "DE LA ", and substr then gives an empty view;
  // anything larger would make it throw.
  EXPECT_EQ(c.input.substr(static_cast<size_t>(skip)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Particles, LeadingPhraseTest, testing::ValuesIn(kStripCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// Expected values: the preparation examples; the spaced ones are the tidy-spaces decision
// (trim, collapse) that keeps typed spaces out of keys and lets particles be found.
constexpr TextCase kPrepareCases[] = {
    {"MariaDeLosAngeles", "Mar\xED" "a de los \xC1ngeles", "ANGELES"},
    {"DeLaCruz", "De la Cruz", "CRUZ"},
    {"YGasset", "Y Gasset", "GASSET"},
    {"JoseDeLaCruz", "Jos\xE9 de la Cruz", "LA CRUZ"},
    {"MaDeGuadalupeKept", "Ma. de Guadalupe", "MA DE GUADALUPE"},
    {"DigitsBeforeSurname", "12 L\xF3pez", "LOPEZ"},
    {"DoubleSpaceInParticle", "De  la Cruz", "CRUZ"},
    {"LeadingSpaceBeforeParticle", " de la Cruz ", "CRUZ"},
    {"MariaWithTrailingSpace", "MARIA ", "MARIA"},
    {"OnlyDroppedCharacters", "12.-", ""},
    {"OnlySpaces", "   ", ""},
};

class PrepareNameTest : public testing::TestWithParam<TextCase> {};

// Tidying has to run before the particle search: " de la Cruz " becomes "DE LA CRUZ" and only then
// starts with the particle, leaving CRUZ. Trimming also protects a name: table rows end in a
// space, so "MARIA" without its trailing space can match none of them.
TEST_P(PrepareNameTest, NormalisesTidiesAndStrips) {
  const TextCase& c = GetParam();
  const FieldText typed = Text(c.input);
  EXPECT_EQ(View(PrepareName(typed.text, EnyeRule::DropEnye)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Names, PrepareNameTest, testing::ValuesIn(kPrepareCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// Expected values: the tidy-spaces decision: trim both ends, one space between words, decided
// on the normalised text (a dropped character between spaces still leaves one space).
constexpr TextCase kTidyCases[] = {
    {"LeadingTrailingAndRuns", "  a  b   c ", "A B C"},
    {"DroppedCharacterBetweenSpaces", "Pe\xF1" "aloza 12 ab", "PEALOZA AB"},
    {"DigitsBeforeWord", "12 L\xF3pez", "LOPEZ"},
    {"OnlySpaces", "    ", ""},
    {"NothingToTidy", "de la Cruz", "DE LA CRUZ"},
    // Longer runs: a word ending in a space and the next one starting with one.
    {"SpaceEndsOneWordAndStartsTheNext", "abcdefg  hijklmn", "ABCDEFG HIJKLMN"},
    {"SpaceEndsAWord", "abcdefg hijklmno p", "ABCDEFG HIJKLMNO P"},
    {"LeadingSpacesOfAWord", "        abcdefgh", "ABCDEFGH"},
    {"SpaceRunsInsideWords", "ab  cd  ef  gh  ij      ", "AB CD EF GH IJ"},
    {"Empty", "", ""},
};

class NormaliseTidiedTest : public testing::TestWithParam<std::tuple<TextCase, bool>> {};

TEST_P(NormaliseTidiedTest, TrimsAndCollapses) {
  const TextCase& c = std::get<0>(GetParam());
  const FieldText typed = Text(c.input);
  const FieldText text = std::get<1>(GetParam())
                             ? NormaliseTidiedPlainly(typed.text, EnyeRule::DropEnye)
                             : NormaliseTidied(typed.text, EnyeRule::DropEnye);
  EXPECT_EQ(View(text), c.expected);
  EXPECT_EQ(text.text[text.length], '\0');
}

INSTANTIATE_TEST_SUITE_P(Spaces, NormaliseTidiedTest,
                         testing::Combine(testing::ValuesIn(kTidyCases), testing::Bool()),
                         [](const auto& info) {
                           return CaseName(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_plainly" : "_fast");
                         });

enum class Picker { Vowel, Consonant, Initial };

struct PickerCase {
  std::string_view name;
  Picker picker;
  std::string_view text;
  // X is ambiguous here: in MUXOZ it is the consonant found, in BCD it means that no vowel was
  // found.
  char expected;
};

// Expected values: the letter-picker examples; X where a given name offers no character.
constexpr PickerCase kPickerCases[] = {
    {"VowelPerez", Picker::Vowel, "PEREZ", 'E'},
    {"VowelSchmidt", Picker::Vowel, "SCHMIDT", 'I'},
    {"VowelAeiou", Picker::Vowel, "AEIOU", 'E'},
    {"VowelSingleLetter", Picker::Vowel, "X", 'X'},
    {"VowelNone", Picker::Vowel, "BCD", 'X'},
    {"VowelAcrossWords", Picker::Vowel, "LY ANA", 'A'},
    {"VowelEmpty", Picker::Vowel, "", 'X'},
    {"ConsonantPerez", Picker::Consonant, "PEREZ", 'R'},
    {"ConsonantSchmidt", Picker::Consonant, "SCHMIDT", 'C'},
    {"ConsonantAeiou", Picker::Consonant, "AEIOU", 'X'},
    {"ConsonantMuxoz", Picker::Consonant, "MUXOZ", 'X'},
    {"ConsonantSpaceFirst", Picker::Consonant, "IO LUIS", ' '},
    {"ConsonantSingleLetter", Picker::Consonant, "B", 'X'},
    {"ConsonantSkipsEnye", Picker::Consonant, "A\xD1" "B", 'B'},
    {"InitialLuis", Picker::Initial, "LUIS", 'L'},
    {"InitialJose", Picker::Initial, "JOSE", 'J'},
    {"InitialMariaElena", Picker::Initial, "MARIA ELENA", 'E'},
    {"InitialJoseLuis", Picker::Initial, "JOSE LUIS", 'L'},
    {"InitialMarianElena", Picker::Initial, "MARIAN ELENA", 'M'},
    {"InitialJosefLuis", Picker::Initial, "JOSEF LUIS", 'J'},
    {"InitialMariaAlone", Picker::Initial, "MARIA", 'M'},
    {"InitialEmpty", Picker::Initial, "", 'X'},
    {"InitialNothingAfterJose", Picker::Initial, "JOSE ", 'X'},
};

class LetterPickerTest : public testing::TestWithParam<PickerCase> {};

// The vowel and consonant searches start at the second character, so AEIOU gives E, and they go on
// across spaces. A space counts as a consonant and is returned as it is: "IO LUIS" gives ' '. The
// initial skips a first word JOSE or MARIA only when a space follows it, so "MARIA" alone gives M
// but "JOSE " gives X.
TEST_P(LetterPickerTest, PicksTheLetter) {
  const PickerCase& c = GetParam();
  const std::string_view text = c.text;
  switch (c.picker) {
    // A new Picker value needs its own case here, since a row that matches no case would pass
    // without a check.
    case Picker::Vowel: EXPECT_EQ(FirstInnerVowel(text), c.expected); break;
    case Picker::Consonant: EXPECT_EQ(FirstInnerConsonant(text), c.expected); break;
    case Picker::Initial: EXPECT_EQ(GivenNameInitial(text), c.expected); break;
  }
}

INSTANTIATE_TEST_SUITE_P(Letters, LetterPickerTest, testing::ValuesIn(kPickerCases),
                         [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
