#pragma once

// The RFC of a legal entity: a hyphen, three letters from the name, the date, homoclave, check.
#include "ixtarolo/engine/names.h"

// Company-type endings, tried in order against the end of the normalised name; each starts
// with a space so that it matches only as whole words.
inline constexpr std::string_view CompanySuffixTable[] = {
    " S DE RL DE CV", " S EN C POR A", " SAB DE CV", " SA DE CV", " SC DE RL", " RL DE CV",
    " S DE RL",       " AC",           " SC",        " SP",        " SA",
};

inline constexpr std::string_view kCompanyWordPhrases[] = {
    "DE LAS ", "DE LOS ", "DE LA ", "DE LO ", "DEL ", "LOS ", "LAS ",
    "DE ",     "EN ",     "EL ",    "LA ",    "LO ",  "Y ",
};
inline constexpr auto kCompanyWordTree =
    BuildPhraseTree<PhraseNodeCount(kCompanyWordPhrases)>(kCompanyWordPhrases);
inline constexpr PhraseTable CompanyWordTable = {
    kCompanyWordPhrases, sizeof kCompanyWordPhrases / sizeof kCompanyWordPhrases[0],
    kCompanyWordTree.nodes};

// Which word of the name gave a letter, and which letter of it.
struct CompanyLetterOrigin {
  int word;    // 1 to 3, or 0 for the filler X
  int letter;  // 1 to 3 within that word
};

struct CompanyTrace {
  FieldText normalised;  // spaces tidied
  int suffixRow;         // row of CompanySuffixTable cut off the end, or -1
  FieldText words;       // the name without its ending and leading article
  CompanyLetterOrigin origins[3];
};

FieldText FoldSabSuffix(const FieldText& normalised);

// Writes "-", three letters, YYMMDD and a NUL.
void BuildCompanyStem(const char* name, int year, int month, int day, char* stem,
                      CompanyTrace* trace = nullptr);

// The same from the name already normalised with DropEnye and its spaces tidied.
void BuildCompanyStemFromNormalised(const FieldText& normalised, int year, int month, int day,
                                    char* stem, CompanyTrace* trace = nullptr);

// The text the homoclave is computed from: the whole name, its SAB DE CV ending folded.
FieldText CompanyHomoclaveText(const char* name);
