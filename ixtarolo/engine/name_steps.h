#pragma once

// The steps of name normalisation, a byte or eight ASCII bytes at a time, for NormaliseInto
// and for readers that normalise a name while they convert it, so that both write the same.
#include <cstdint>
#include <cstring>

#include "ixtarolo/engine/names.h"

// The enye's entries carry this bit besides the byte written, so that one OR per byte tells
// whether the text held one.
constexpr unsigned char kEnyeBit = 0x80;

struct NormaliseMap {
  unsigned char out[2][256];  // by EnyeRule; 0 means the byte is dropped
};

constexpr NormaliseMap BuildNormaliseMap() {
  NormaliseMap map{};
  for (int rule = 0; rule < 2; ++rule) {
    map.out[rule][static_cast<unsigned char>(' ')] = ' ';
    for (char c = 'A'; c <= 'Z'; ++c) {
      map.out[rule][static_cast<unsigned char>(c)] = c;
      map.out[rule][static_cast<unsigned char>(c - 'A' + 'a')] = c;
    }
    for (const AccentedVowelRow& row : AccentedVowelTable) {
      for (unsigned char source : row.sources) {
        map.out[rule][source] = row.written;
      }
    }
    const char enye = rule == static_cast<int>(EnyeRule::EnyeAsX) ? 'X' : '\0';
    map.out[rule][kSmallEnye] = enye | kEnyeBit;
    map.out[rule][kCapitalEnye] = enye | kEnyeBit;
  }
  return map;
}

inline constexpr NormaliseMap kNormaliseMap = BuildNormaliseMap();

// A name being normalised into out, which has room for one byte per byte read and a NUL;
// with tidy, spaces are kept only between words, one at a time.
struct NameWriter {
  char* out;
  const unsigned char* map;
  bool tidy;
  int length;
  unsigned seen;    // every entry ORed, for the enye's bit
  bool afterSpace;  // at the start, a space would be leading
};

inline NameWriter StartName(char* out, EnyeRule rule, bool tidy) {
  return NameWriter{out, kNormaliseMap.out[static_cast<int>(rule)], tidy, 0, 0, true};
}

// One byte: one table lookup. The byte is written in any case and kept by its count, so that
// letters, spaces and dropped bytes, which come in no order a branch could learn, need no
// branch of their own. A NUL is dropped as any other byte; the caller stops at it.
inline void PutNameByte(NameWriter& name, unsigned char byte) {
  const unsigned entry = name.map[byte];
  name.seen |= entry;
  const unsigned c = entry & ~static_cast<unsigned>(kEnyeBit);
  const bool space = c == ' ';
  const bool kept = c > ' ' || (space && !(name.tidy && name.afterSpace));
  // Written in any case: a byte not kept is written over by the next one, or by the NUL.
  name.out[name.length] = static_cast<char>(c);
  name.length += kept;
  name.afterSpace = kept ? space : name.afterSpace;
}

// Eight bytes as PutNameByte writes them one by one, when they are ASCII letters and spaces
// that all stay (no space after a space when tidying): their capitals in one store. False,
// with nothing written, for any other word.
inline bool PutNameWord(NameWriter& name, const char* bytes) {
  constexpr uint64_t kEvery = 0x0101010101010101u;
  constexpr uint64_t kHigh = 0x8080808080808080u;
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if ((word & kHigh) != 0) return false;
  // With the bit of lower case set, a letter is a byte from a to z; no sum below carries
  // into the next byte, as every byte is under 0x80.
  const uint64_t folded = word | kEvery * 0x20;
  const uint64_t letters = (folded + kEvery * (0x80 - 'a')) & ~(folded + kEvery * (0x7F - 'z')) & kHigh;
  const uint64_t spaces = ~((word ^ kEvery * ' ') + kEvery * 0x7F) & kHigh;
  if ((letters | spaces) != kHigh) return false;
  // A space's mark moved up one byte lands on the byte after it.
  const uint64_t leading = name.afterSpace ? 0x80u : 0u;
  if (name.tidy && (spaces & (spaces << 8 | leading)) != 0) return false;
  const uint64_t capitals = word & ~(letters >> 2);
  std::memcpy(name.out + name.length, &capitals, sizeof capitals);
  name.length += 8;
  name.afterSpace = (spaces >> 56) != 0;
  return true;
}

// Ends the text with a NUL, a trailing space dropped when tidying; notes in sawEnye, when
// given, whether an enye was read. Returns the length.
inline int EndName(NameWriter& name, bool* sawEnye) {
  if (name.tidy && name.length > 0 && name.afterSpace) --name.length;
  name.out[name.length] = '\0';
  if (sawEnye != nullptr) *sawEnye = (name.seen & kEnyeBit) != 0;
  return name.length;
}
