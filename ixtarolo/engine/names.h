#pragma once

// Name normalisation, particle removal and the letter pickers every key is built from.
#include <cstdint>

#include "ixtarolo/engine/field_text.h"

enum EnyeRule { DropEnye = 0, EnyeAsX = 1 };

// Rows of capitals and spaces, each ending in one space; the first matching row wins.
struct PhraseTable {
  const std::string_view* rows;
  int count;
  uint32_t firstLetters;  // bit c - 'A' set when some row starts with capital c
};

template <int N>
constexpr PhraseTable MakePhraseTable(const std::string_view (&rows)[N]) {
  uint32_t firstLetters = 0;
  for (const std::string_view& row : rows) {
    firstLetters |= 1u << (row[0] - 'A');
  }
  return PhraseTable{rows, N, firstLetters};
}

inline constexpr std::string_view kParticlePhrases[] = {
    "DE LAS ",    "DE LOS ",       "DE LA ",        "DEL ",         "DE ",
    "Y ",         "M DE LAS ",     "M DE LOS ",     "M DE LA ",     "M DEL ",
    "MA DE LAS ", "MA DE LOS ",    "MA DE LA ",     "MA DEL ",      "MARIA DE LAS ",
    "MARIA DE LOS ", "MARIA DE LA ", "MARIA DEL ", "MARIA DE ",    "MARIA ",
    "J DEL ",     "J DE ",         "JOSE DEL ",     "JOSE DE ",     "JOSE ",
};
inline constexpr PhraseTable ParticleTable = MakePhraseTable(kParticlePhrases);

// Vowels with acute accent or diaeresis, both cases, written as the plain capital.
struct AccentedVowelRow {
  char written;
  unsigned char sources[4];
};
inline constexpr AccentedVowelRow AccentedVowelTable[] = {
    {'A', {0xE1, 0xC1, 0xE4, 0xC4}}, {'E', {0xE9, 0xC9, 0xEB, 0xCB}},
    {'I', {0xED, 0xCD, 0xEF, 0xCF}}, {'O', {0xF3, 0xD3, 0xF6, 0xD6}},
    {'U', {0xFA, 0xDA, 0xFC, 0xDC}},
};

constexpr unsigned char kSmallEnye = 0xF1;
constexpr unsigned char kCapitalEnye = 0xD1;

// Capitals A to Z and spaces only; every other byte is dropped, spaces are kept as they are.
FieldText NormaliseName(const char* source, EnyeRule rule);

// NormaliseName, then leading and trailing spaces removed and runs of spaces made one: without
// this a name typed as "12 Lopez" would give a key starting with a space and "De  la Cruz"
// would keep its particle.
FieldText NormaliseTidied(const char* source, EnyeRule rule);

FieldText StripLeadingPhrase(const FieldText& text, const PhraseTable& table);

// NormaliseTidied, then one leading particle removed.
FieldText PrepareName(const char* typed, EnyeRule rule);

// True when the typed text holds an enye, the only case in which the two rules differ.
bool HasEnye(const char* typed);

// X where there is no character to give (empty names, or nothing after "JOSE "/"MARIA ").
char GivenNameInitial(const FieldText& prepared);
char FirstInnerVowel(const FieldText& text);
char FirstInnerConsonant(const FieldText& text);
