#include "ixtarolo/engine/stem.h"

#include <cstdint>
#include <cstring>

namespace {

struct PreparedNames {
  std::string_view p, m, n;
};

char PickLetter(LetterSource source, const PreparedNames& names) {
  switch (source) {
    case LetterSource::P1: return CharAt(names.p, 0);
    case LetterSource::P2: return CharAt(names.p, 1);
    case LetterSource::VP: return FirstInnerVowel(names.p);
    case LetterSource::M1: return CharAt(names.m, 0);
    case LetterSource::M2: return CharAt(names.m, 1);
    case LetterSource::N1: return CharAt(names.n, 0);
    case LetterSource::N2: return CharAt(names.n, 1);
    case LetterSource::CN: return FirstInnerConsonant(names.n);
    case LetterSource::IN: return GivenNameInitial(names.n);
    // Keep arrives here only for the second letter, whose default in BuildPersonStem is itself
    // Keep. A one-letter paternal surname, for example, has no second letter to give, so the
    // result is 0.
    case LetterSource::Keep: break;
  }
  return '\0';
}

// The first row that covers both lengths wins. There is no end test: it runs only while the
// compiler builds kLetterRows, where a pair of lengths with no row would read past the table and
// stop the build.
constexpr int FindLetterRow(int lp, int lm) {
  int row = 0;
  while (!(lp >= StemLetterTable[row].paternalMin && lp <= StemLetterTable[row].paternalMax &&
           lm >= StemLetterTable[row].maternalMin && lm <= StemLetterTable[row].maternalMax)) {
    ++row;
  }
  return row;
}

// The table's bounds are 0 to 3 or open, so lengths past 3 read as 3 and the row for each
// pair of lengths can be looked up instead of searched.
constexpr int kLongLength = 3;

// Folding long lengths to 3 is sound only while no bound tells 3 from 4 or more. A new row with a
// bound of 5, say, would make the lookup choose wrongly, so it fails the build instead.
constexpr bool BoundsEndAtLongLength() {
  for (const StemLetterRow& row : StemLetterTable) {
    for (const int bound : {row.paternalMin, row.paternalMax, row.maternalMin, row.maternalMax}) {
      if (bound > kLongLength && bound != kOrMore) return false;
    }
  }
  return true;
}
static_assert(BoundsEndAtLongLength(), "a letter row bound past the lengths the lookup holds");

struct LetterRowMap {
  int8_t row[kLongLength + 1][kLongLength + 1];
};

constexpr LetterRowMap BuildLetterRowMap() {
  LetterRowMap map{};
  for (int lp = 0; lp <= kLongLength; ++lp) {
    for (int lm = 0; lm <= kLongLength; ++lm) {
      map.row[lp][lm] = static_cast<int8_t>(FindLetterRow(lp, lm));
    }
  }
  return map;
}

constexpr LetterRowMap kLetterRows = BuildLetterRowMap();

// Lengths 2 and 7 read cell [2][3], which holds row 6, the one for a two-letter paternal and a
// maternal surname of three or more.
int LetterRow(size_t lp, size_t lm) {
  return kLetterRows.row[lp < kLongLength ? lp : kLongLength][lm < kLongLength ? lm : kLongLength];
}

constexpr int kWordCount =
    static_cast<int>(sizeof InconvenientWords / sizeof InconvenientWords[0]);

// For each pair of first letters, the third letters words go on with: most stems start in a
// way no word does, and need no compare with the list.
struct WordStarts {
  uint32_t thirdLetters[26][26];
};

constexpr WordStarts BuildWordStarts() {
  WordStarts starts{};
  for (const char* word : InconvenientWords) {
    // Bit 0 stands for A. COGE sets bit 6 and COJE bit 9 in the cell for C and O. Words must be
    // capitals A to Z, or the index would leave the array.
    starts.thirdLetters[word[0] - 'A'][word[1] - 'A'] |= 1u << (word[2] - 'A');
  }
  return starts;
}

constexpr WordStarts kWordStarts = BuildWordStarts();

}  // namespace

int MaskInconvenientWord(char* letters, KeyKind kind) {
  const unsigned first = static_cast<unsigned char>(letters[0]) - 'A';
  const unsigned second = static_cast<unsigned char>(letters[1]) - 'A';
  const unsigned third = static_cast<unsigned char>(letters[2]) - 'A';
  // A character below A wraps to a huge unsigned number, so one comparison per letter rejects both
  // sides of the range. These tests must come before the lookup, which uses the values as indexes
  // and as a shift.
  if (first >= 26 || second >= 26 || third >= 26 ||
      (kWordStarts.thirdLetters[first][second] >> third & 1u) == 0) {
    return -1;
  }
  // A set bit vouches for three letters only: COGA gets this far because of COGE, matches no row
  // and is left as it is.
  for (int row = 0; row < kWordCount; ++row) {
    if (std::memcmp(letters, InconvenientWords[row], kKeyLetters) == 0) {
      // COGE becomes COGX in an RFC and CXGE in a CURP.
      letters[kind == KeyKind::Rfc ? 3 : 1] = 'X';
      return row;
    }
  }
  return -1;
}

namespace {

// The names a stem reads: the CURP reads a missing surname as the filler.
PreparedNames StemNames(const PreparedPerson& person, KeyKind kind) {
  const bool curp = kind == KeyKind::Curp;
  const std::string_view paternal = PreparedText(person.paternal);
  const std::string_view maternal = PreparedText(person.maternal);
  return PreparedNames{curp && paternal.empty() ? kFillerName : paternal,
                       curp && maternal.empty() ? kFillerName : maternal,
                       PreparedText(person.given)};
}

// Writes the four key letters as their rules pick them, before any masking; picked receives
// each letter as its rule found it. Returns the letter row.
int PickStemLetters(const PreparedNames& names, char* letters, char* picked) {
  const LetterSource start[kKeyLetters] = {LetterSource::P1, LetterSource::Keep, LetterSource::M1,
                                           LetterSource::IN};
  const int row = LetterRow(names.p.size(), names.m.size());
  for (int i = 0; i < kKeyLetters; ++i) {
    const LetterSource source = StemLetterTable[row].letters[i] == LetterSource::Keep
                                    ? start[i]
                                    : StemLetterTable[row].letters[i];
    picked[i] = PickLetter(source, names);
    letters[i] = KeyLetterOrX(picked[i]);
  }
  return row;
}

void AppendStemDate(const PreparedPerson& person, char* stem) {
  std::memcpy(stem + kKeyLetters, person.date.text, sizeof person.date.text);
  stem[kStemLength] = '\0';
}

}  // namespace

void BuildPersonStem(const PreparedPerson& person, KeyKind kind, char* stem, StemTrace* trace) {
  const PreparedNames names = StemNames(person, kind);
  char picked[kKeyLetters];
  const int row = PickStemLetters(names, stem, picked);
  if (trace != nullptr) {
    trace->paternal = CopyFieldText(names.p);
    trace->maternal = CopyFieldText(names.m);
    trace->given = CopyFieldText(names.n);
    trace->letterRow = row;
    std::memcpy(trace->picked, picked, kKeyLetters);
    std::memcpy(trace->letters, stem, kKeyLetters);
  }
  const int masked = MaskInconvenientWord(stem, kind);
  if (trace != nullptr) {
    trace->maskedWord = masked;
  }
  AppendStemDate(person, stem);
}

void BuildPersonStems(const PreparedPerson& person, char* rfcStem, char* curpStem,
                      StemTrace* rfcTrace, StemTrace* curpTrace) {
  const bool bothSurnames =
      !PreparedText(person.paternal).empty() && !PreparedText(person.maternal).empty();
  if (rfcTrace != nullptr || curpTrace != nullptr || !bothSurnames) {
    BuildPersonStem(person, KeyKind::Rfc, rfcStem, rfcTrace);
    BuildPersonStem(person, KeyKind::Curp, curpStem, curpTrace);
    return;
  }
  // With both surnames the CURP reads the same names as the RFC, so the letters are the same
  // until a word is masked, which each key does in its own place.
  char picked[kKeyLetters];
  PickStemLetters(StemNames(person, KeyKind::Rfc), rfcStem, picked);
  std::memcpy(curpStem, rfcStem, kKeyLetters);
  MaskInconvenientWord(rfcStem, KeyKind::Rfc);
  MaskInconvenientWord(curpStem, KeyKind::Curp);
  AppendStemDate(person, rfcStem);
  AppendStemDate(person, curpStem);
}
