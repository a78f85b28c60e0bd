#pragma once

// Name normalisation, particle removal and the letter pickers every key is built from.
#include <cstdint>

#include "ixtarolo/engine/field_text.h"

enum class EnyeRule { DropEnye = 0, EnyeAsX = 1 };

// Rows of capitals and spaces, each ending in one space; the first matching row wins. The rows
// are also kept as a tree of their characters, so that a name meets all of them in one walk.
struct PhraseNode {
  int16_t next[27];  // by A to Z, then space; 0 where no row goes on (the root is no child)
  int16_t row;       // the first row that ends here, or -1
};

struct PhraseTable {
  const std::string_view* rows;
  int count;
  const PhraseNode* tree;
};

// 0 to 25 for A to Z, 26 for the space, -1 for any byte no row holds.
constexpr int PhraseSymbol(char c) {
  return (c >= 'A' && c <= 'Z') ? c - 'A' : c == ' ' ? 26 : -1;
}

template <int N>
constexpr int PhraseNodeCount(const std::string_view (&rows)[N]) {
  int count = 1;
  for (const std::string_view& row : rows) count += static_cast<int>(row.size());
  return count;
}

template <int kNodes>
struct PhraseTree {
  PhraseNode nodes[kNodes];
};

template <int kNodes, int N>
constexpr PhraseTree<kNodes> BuildPhraseTree(const std::string_view (&rows)[N]) {
  PhraseTree<kNodes> tree{};
  for (PhraseNode& node : tree.nodes) node.row = -1;
  int used = 1;
  for (int row = 0; row < N; ++row) {
    int node = 0;
    for (char c : rows[row]) {
      const int symbol = PhraseSymbol(c);
      if (tree.nodes[node].next[symbol] == 0) tree.nodes[node].next[symbol] = used++;
      node = tree.nodes[node].next[symbol];
    }
    if (tree.nodes[node].row < 0) tree.nodes[node].row = row;
  }
  return tree;
}

inline constexpr std::string_view kParticlePhrases[] = {
    "DE LAS ",    "DE LOS ",       "DE LA ",        "DEL ",         "DE ",
    "Y ",         "M DE LAS ",     "M DE LOS ",     "M DE LA ",     "M DEL ",
    "MA DE LAS ", "MA DE LOS ",    "MA DE LA ",     "MA DEL ",      "MARIA DE LAS ",
    "MARIA DE LOS ", "MARIA DE LA ", "MARIA DEL ", "MARIA DE ",    "MARIA ",
    "J DEL ",     "J DE ",         "JOSE DEL ",     "JOSE DE ",     "JOSE ",
};
inline constexpr auto kParticleTree =
    BuildPhraseTree<PhraseNodeCount(kParticlePhrases)>(kParticlePhrases);
inline constexpr PhraseTable ParticleTable = {
    kParticlePhrases, sizeof kParticlePhrases / sizeof kParticlePhrases[0], kParticleTree.nodes};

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
// sawEnye, when given, tells whether the source held an enye: only then do the two rules differ.
FieldText NormaliseTidied(const char* source, EnyeRule rule, bool* sawEnye = nullptr);

// The same two as the rules read them, one byte and one step at a time: the plain forms the
// fast ones above are tested against.
FieldText NormaliseNamePlainly(const char* source, EnyeRule rule);
FieldText NormaliseTidiedPlainly(const char* source, EnyeRule rule, bool* sawEnye = nullptr);

// The length of the phrase the text starts with (the first matching row), or 0: the part a
// leading particle or article takes, which the keys skip.
int LeadingPhraseLength(std::string_view text, const PhraseTable& table);

// NormaliseTidied, then one leading particle removed.
FieldText PrepareName(const char* typed, EnyeRule rule, bool* sawEnye = nullptr);

// One name of a person in the forms both keys read it, prepared once.
struct PersonName {
  FieldText normalised;  // capitals and single spaces, the enye dropped: a part of the full name
  int particleLength;    // its leading particle ("DE LA ", "MARIA ", ...), which the stems skip
  bool heldEnye;         // only a name with an enye reads otherwise for the CURP's consonant
  FieldText preparedEnyeAsX;  // PrepareName with EnyeRule::EnyeAsX; set only when heldEnye
};

void PreparePersonName(const char* typed, PersonName& name);

// The rest of PreparePersonName for a name whose normalised text and enye mark are written
// already, by a reader that normalises as it converts: typed is the name as PreparePersonName
// would read it.
void FinishPersonName(const char* typed, PersonName& name);

// The normalised name without its particle: what the stems read.
inline std::string_view PreparedText(const PersonName& name) {
  return View(name.normalised).substr(static_cast<size_t>(name.particleLength));
}

// The prepared name with the enye as X, which the CURP's inner consonant is taken from.
inline std::string_view CurpConsonantText(const PersonName& name) {
  return name.heldEnye ? View(name.preparedEnyeAsX) : PreparedText(name);
}

// X where there is no character to give (empty names, or nothing after "JOSE "/"MARIA ").
char GivenNameInitial(std::string_view prepared);
char FirstInnerVowel(std::string_view text);
char FirstInnerConsonant(std::string_view text);
