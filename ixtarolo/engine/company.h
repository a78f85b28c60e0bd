#pragma once

// The RFC of a legal entity: a hyphen, three letters from the name, the date, homoclave, check.
#include "ixtarolo/engine/rfc.h"

// Company-type endings, tried in order against the end of the normalised name; each starts
// with a space so that it matches only as whole words.
inline constexpr std::string_view CompanySuffixTable[] = {
    " S DE RL DE CV", " S EN C POR A", " SAB DE CV", " SA DE CV", " SC DE RL", " RL DE CV",
    " S DE RL",       " AC",           " SC",        " SP",        " SA",
};

// Articles and particles skipped before each word the letters come from.
inline constexpr std::string_view kCompanyWordPhrases[] = {
    "DE LAS ", "DE LOS ", "DE LA ", "DE LO ", "DEL ", "LOS ", "LAS ",
    "DE ",     "EN ",     "EL ",    "LA ",    "LO ",  "Y ",
};
inline constexpr auto kCompanyWordTree =
    BuildPhraseTree<PhraseNodeCount(kCompanyWordPhrases)>(kCompanyWordPhrases);
inline constexpr PhraseTable CompanyWordTable = {
    kCompanyWordPhrases, sizeof kCompanyWordPhrases / sizeof kCompanyWordPhrases[0],
    kCompanyWordTree.nodes};

// Which word of the name gives a letter, and which letter of it.
struct CompanyLetterOrigin {
  int word;    // 1 to 3, or 0 for the filler X
  int letter;  // 1 to 3 within that word
};

// The words that count, each after the article or particle before it is skipped.
enum class CompanyWordShape { NoWord, OneWord, TwoWordsSecondOneLetter, TwoWords, ThreeWords };

// By CompanyWordShape: where each of the three letters comes from. A word too short for its
// letter gives X.
inline constexpr CompanyLetterOrigin CompanyLetterTable[][3] = {
    {{0, 0}, {0, 0}, {0, 0}},  // NoWord
    {{1, 1}, {1, 2}, {1, 3}},  // OneWord
    {{1, 1}, {2, 1}, {1, 3}},  // TwoWordsSecondOneLetter
    {{1, 1}, {2, 1}, {2, 2}},  // TwoWords
    {{1, 1}, {2, 1}, {3, 1}},  // ThreeWords
};

struct PreparedCompany {
  FieldText name;  // normalised with the enye dropped, spaces tidied
  int year, month, day;
};

struct CompanyTrace {
  FieldText normalised;  // spaces tidied
  int suffixRow;         // row of CompanySuffixTable cut off the end, or -1
  FieldText words;       // the name without its ending and leading article
  CompanyLetterOrigin origins[3];
  FieldText homoclaveText;
  RfcTrace homoclave;
};

PreparedCompany PrepareCompany(const CompanyRequest& request);

// Writes "-", three letters, YYMMDD and a NUL.
void BuildCompanyStem(const PreparedCompany& company, char* stem, CompanyTrace* trace = nullptr);

// The text the homoclave is computed from: the whole normalised name, SAB DE CV folded.
FieldText FoldSabSuffix(const FieldText& normalised);
