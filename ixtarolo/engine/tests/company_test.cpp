/*
 * Tests a legal entity's key in stages, each with its own table: the stem, the word and letter
 * each stem letter came from, the whole RFC, and the text and sums behind the homoclave. The stem
 * tests call PrepareCompany and BuildCompanyStem directly, while the later ones go through the
 * complete computation. Whole keys come from the worked examples shared with other tests, so this
 * code adds only the intermediate values. Those are read from the CompanyTrace that the engine
 * fills when it is given one.
 */
#include "ixtarolo/engine/company.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ixtarolo/engine/tests/test_text.h"

namespace {

struct StemCase {
  std::string_view name;
  std::string_view typed;
  // A hyphen, three letters and the date as YYMMDD: ten characters, as long as a person's stem.
  std::string_view stem;
};

// Expected values: the legal-entity stem examples, all for 2 January 1999; the rows below the
// blank line are the tidy-spaces decision.
constexpr StemCase kStemCases[] = {
    {"OneLetter", "A", "-AXX990102"},
    {"TwoLetters", "AB", "-ABX990102"},
    {"OneWord", "ABCD", "-ABC990102"},
    {"TwoWordsShortSecond", "ABC D", "-ADC990102"},
    {"ThreeOneLetterWords", "ABC D E", "-ADE990102"},
    {"WordDeWithoutSpaceKept", "ABC DE", "-ADE990102"},
    {"SecondWordParticleSkipped", "ABC DE FG", "-AFG990102"},
    {"ParticlesAtEachPlace", "ABC DE LA FG HI", "-AFH990102"},
    {"OneLetterSecondWord", "ABC X DE MEXICO", "-AXM990102"},
    {"LeadingArticleAndEnding", "LOS ANGELES SA", "-ANG990102"},
    {"ArticlesParticlesEnding", "EL GRUPO DE LOS AMIGOS SC", "-GAM990102"},
    {"ShorterThanLongestEnding", "S DE RL DE CV", "-SDE990102"},
    {"OnlyArticles", "EN EL LA LO", "-ELO990102"},
    {"OnlyParticleWithoutSpace", "DE", "-DEX990102"},
    {"NoLetters", "123", "-XXX990102"},

    {"SpacesAroundName", "  Grupo   X  ", "-GXU990102"},
    {"DigitsBeforeName", "12 Acme", "-ACM990102"},
    {"DoubleSpaceBeforeEnding", "Acme  S.A.", "-ACM990102"},
};

class CompanyStemTest : public testing::TestWithParam<StemCase> {};

TEST_P(CompanyStemTest, Stem) {
  const StemCase& c = GetParam();
  char stem[kFieldSize];
  BuildCompanyStem(PrepareCompany(MakeCompanyRequest(c.typed, 1999, 1, 2)), stem);
  // The view runs up to the NUL, so a missing terminator or extra characters after the date fail
  // here as well.
  EXPECT_EQ(std::string_view(stem), c.stem);
}

INSTANTIATE_TEST_SUITE_P(Names, CompanyStemTest, testing::ValuesIn(kStemCases),
                         [](const auto& info) { return CaseName(info.param.name); });

struct OriginCase {
  std::string_view name;
  std::string_view typed;
  // The name after its leading article and its legal ending are dropped. Particles between words
  // stay in this text.
  std::string_view words;
  // Both numbers count from 1, and particles are not counted as words: in GRUPO DE LOS AMIGOS,
  // word 2 is AMIGOS, so {2, 2} is its M.
  CompanyLetterOrigin origins[3];  // {word, letter}; {0, 0} for the filler X
};

// Expected values: the stem rules above, as explain names the word and letter of each.
constexpr OriginCase kOriginCases[] = {
    {"TwoLetters", "AB", "AB", {{1, 1}, {1, 2}, {0, 0}}},
    {"TwoWordsShortSecond", "ABC D", "ABC D", {{1, 1}, {2, 1}, {1, 3}}},
    {"ShortFirstShortSecond", "AB C", "AB C", {{1, 1}, {2, 1}, {0, 0}}},
    {"TwoWords", "EL GRUPO DE LOS AMIGOS SC", "GRUPO DE LOS AMIGOS", {{1, 1}, {2, 1}, {2, 2}}},
    {"ParticlesAtEachPlace", "ABC DE LA FG HI", "ABC DE LA FG HI", {{1, 1}, {2, 1}, {3, 1}}},
    {"NoLetters", "123", "", {{0, 0}, {0, 0}, {0, 0}}},
};

class CompanyLetterOriginTest : public testing::TestWithParam<OriginCase> {};

// Shows which rule chose a letter, which the stem alone cannot. ABC D gives A, D and C, the last
// being the third letter of the first word, while AB C has no such letter and takes the filler X.
TEST_P(CompanyLetterOriginTest, WordAndLetterOfEach) {
  const OriginCase& c = GetParam();
  char stem[kFieldSize];
  CompanyTrace trace;
  // The optional last argument makes the builder record its steps; the other stem tests leave it
  // out.
  BuildCompanyStem(PrepareCompany(MakeCompanyRequest(c.typed, 1999, 1, 2)), stem, &trace);
  EXPECT_EQ(View(trace.words), c.words);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(trace.origins[i].word, c.origins[i].word) << "letter " << i + 1;
    EXPECT_EQ(trace.origins[i].letter, c.origins[i].letter) << "letter " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Names, CompanyLetterOriginTest, testing::ValuesIn(kOriginCases),
                         [](const auto& info) { return CaseName(info.param.name); });

class CompanyRfcTest : public testing::TestWithParam<WorkedCompany> {};

// Expected values: the shared worked examples.
TEST_P(CompanyRfcTest, ComputeCompanyRfc) {
  const WorkedCompany& c = GetParam();
  EXPECT_EQ(CompanyRfc(c.company, c.year, c.month, c.day), c.rfc);
}

INSTANTIATE_TEST_SUITE_P(Companies, CompanyRfcTest, testing::ValuesIn(kWorkedCompanies),
                         [](const auto& info) { return CaseName(info.param.name); });

// Fills the caller's buffer with the finished key and returns the trace of the same computation,
// so that a test can compare both. The buffer must hold the 13 characters and a NUL.
CompanyTrace TraceOf(const WorkedCompany& c, char* rfc) {
  CompanyTrace trace;
  ComputeCompanyRfc(MakeCompanyRequest(c.company, c.year, c.month, c.day), rfc, &trace);
  return trace;
}

struct HomoclaveTextCase {
  // Points into the shared table, so the typed name, date and expected key are not repeated here.
  // Being constexpr, the pointer needs a row with static storage.
  const WorkedCompany* row;
  // The text whose digit pairs are summed. Unlike the stem's words it keeps a leading article and
  // the legal ending, as in EL PALACIO DE HIERRO SA DE CV.
  std::string_view homoclaveText;
};

// Expected values: the homoclave texts of the complete legal-entity examples.
constexpr HomoclaveTextCase kHomoclaveTextCases[] = {
    {&WorkedCompanyNamed("ProductosDeLaCosta"), "PRODUCTOS DE LA COSTA SA DE CV"},
    {&WorkedCompanyNamed("PalacioDeHierroSab"), "EL PALACIO DE HIERRO SA DE CV"},
    {&WorkedCompanyNamed("ConstructoraMexicana"), "CONSTRUCTORA MEXICANA DEL NORTE SA"},
    {&WorkedCompanyNamed("GrupoXDeMexico"), "GRUPO X DE MEXICO S DE RL DE CV"},
    {&WorkedCompanyNamed("GrupoX"), "GRUPO X"},
    {&WorkedCompanyNamed("AcmeCheckA"), "ACME"},
    {&WorkedCompanyNamed("SabFoldedAt12"), "AB SA DE CV"},
    {&WorkedCompanyNamed("SabKeptAt11"), "A SAB DE CV"},
    {&WorkedCompanyNamed("CiaMineraEnComandita"), "CIA MINERA Y ASOCIADOS S EN C POR A"},
    {&WorkedCompanyNamed("NoLetters"), ""},
};

class CompanyHomoclaveTextTest : public testing::TestWithParam<HomoclaveTextCase> {};

TEST_P(CompanyHomoclaveTextTest, HomoclaveText) {
  const HomoclaveTextCase& c = GetParam();
  char rfc[kFieldSize];
  // TraceOf writes rfc during this comparison, so the check of the key has to come after it.
  EXPECT_EQ(View(TraceOf(*c.row, rfc).homoclaveText), c.homoclaveText);
  EXPECT_EQ(std::string_view(rfc), c.row->rfc);
}

// A case has no name of its own and borrows that of its worked company, so each company can appear
// only once in the table.
INSTANTIATE_TEST_SUITE_P(Companies, CompanyHomoclaveTextTest,
                         testing::ValuesIn(kHomoclaveTextCases),
                         [](const auto& info) { return CaseName(info.param.row->name); });

// Expected values: the first example's kept pair sum 674 (KU) and check sum 1440.
TEST(CompanyRfcTest, ProductosDeLaCostaSums) {
  char rfc[kFieldSize];
  const RfcTrace trace = TraceOf(WorkedCompanyNamed("ProductosDeLaCosta"), rfc).homoclave;
  // 674 is 19 x 34 + 28, and places 19 and 28 of HomoclaveAlphabet, counted from 0, are K and U.
  EXPECT_EQ(trace.keptSum, 674);
  EXPECT_EQ(trace.quotient, 19);
  EXPECT_EQ(trace.remainder, 28);
  EXPECT_EQ(trace.checkSum, 1440);
  // 1440 is 130 x 11 + 10, and 11 - 10 makes the check character 1, so the key ends in KU1.
  EXPECT_EQ(trace.checkRemainder, 10);
}

}  // namespace
