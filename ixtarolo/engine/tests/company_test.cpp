#include "ixtarolo/engine/company.h"
#include "ixtarolo/engine/rfc.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "test_text.h"

namespace {

struct StemCase {
  std::string_view name;
  std::string_view typed;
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
  BuildCompanyStem(std::string(c.typed).c_str(), 1999, 1, 2, stem);
  EXPECT_EQ(std::string_view(stem), c.stem);
}

INSTANTIATE_TEST_SUITE_P(Names, CompanyStemTest, testing::ValuesIn(kStemCases),
                         [](const auto& info) { return CaseName(info.param.name); });

struct RfcCase {
  std::string_view name;
  std::string_view typed;
  int year, month, day;
  std::string_view homoclaveText;
  std::string_view rfc;
};

// Expected values: the complete legal-entity examples (name, date, homoclave text, RFC).
constexpr RfcCase kRfcCases[] = {
    {"ProductosDeLaCosta", "Productos de la Costa, S.A. de C.V.", 1995, 3, 1,
     "PRODUCTOS DE LA COSTA SA DE CV", "-PCO950301KU1"},
    {"PalacioDeHierroSab", "El Palacio de Hierro SAB de CV", 1980, 1, 2,
     "EL PALACIO DE HIERRO SA DE CV", "-PHI800102MG9"},
    {"ConstructoraMexicana", "Constructora Mexicana del Norte SA", 2003, 9, 9,
     "CONSTRUCTORA MEXICANA DEL NORTE SA", "-CMN030909IG1"},
    {"GrupoXDeMexico", "Grupo X de Mexico S de RL de CV", 2011, 2, 2,
     "GRUPO X DE MEXICO S DE RL DE CV", "-GXM110202DP2"},
    {"GrupoX", "Grupo X", 2011, 2, 2, "GRUPO X", "-GXU110202NZ5"},
    {"AcmeCheckA", "Acme", 1999, 12, 31, "ACME", "-ACM991231AYA"},
    {"SabFoldedAt12", "AB SAB DE CV", 2000, 1, 1, "AB SA DE CV", "-ABX000101JTA"},
    {"SabKeptAt11", "A SAB DE CV", 2000, 1, 1, "A SAB DE CV", "-AXX000101JTA"},
    {"CiaMineraEnComandita", "C\xED" "a. Minera y Asociados, S. en C. por A.", 1975, 6, 30,
     "CIA MINERA Y ASOCIADOS S EN C POR A", "-CMA750630EH2"},
    {"NoLetters", "123", 1999, 1, 2, "", "-XXX990102117"},
};

class CompanyRfcTest : public testing::TestWithParam<RfcCase> {};

TEST_P(CompanyRfcTest, HomoclaveText) {
  const RfcCase& c = GetParam();
  EXPECT_EQ(View(CompanyHomoclaveText(std::string(c.typed).c_str())), c.homoclaveText);
}

TEST_P(CompanyRfcTest, ComputeCompanyRfc) {
  const RfcCase& c = GetParam();
  EXPECT_EQ(CompanyRfc(c.typed, c.year, c.month, c.day), c.rfc);
}

INSTANTIATE_TEST_SUITE_P(Companies, CompanyRfcTest, testing::ValuesIn(kRfcCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// Expected values: the first example's kept pair sum 674 (KU) and check sum 1440.
TEST(CompanyRfcTest, ProductosDeLaCostaSums) {
  char stem[kFieldSize];
  BuildCompanyStem("Productos de la Costa, S.A. de C.V.", 1995, 3, 1, stem);
  const FieldText text = CompanyHomoclaveText("Productos de la Costa, S.A. de C.V.");
  char rfc[kFieldSize];
  RfcTrace trace;
  CompleteRfc(stem, text.text, text.length, rfc, &trace);
  EXPECT_EQ(trace.keptSum, 674);
  EXPECT_EQ(trace.quotient, 19);
  EXPECT_EQ(trace.remainder, 28);
  EXPECT_EQ(trace.checkSum, 1440);
  EXPECT_EQ(trace.checkRemainder, 10);
}

}  // namespace
