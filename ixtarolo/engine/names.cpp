#include "ixtarolo/engine/names.h"

#include <cstring>

namespace {

struct NormaliseMap {
  char out[2][256];  // by EnyeRule; 0 means the byte is dropped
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
    const char enye = rule == EnyeAsX ? 'X' : '\0';
    map.out[rule][kSmallEnye] = enye;
    map.out[rule][kCapitalEnye] = enye;
  }
  return map;
}

constexpr NormaliseMap kNormaliseMap = BuildNormaliseMap();

bool IsVowel(char c) {
  return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}

// Writes the normalised bytes of source and a NUL into out and returns their count; with tidy,
// spaces are kept only between words, one at a time. Notes in sawEnye whether an enye was read.
// Locals keep the loop free of reloads that stores through char would otherwise force.
int NormaliseInto(const char* source, EnyeRule rule, bool tidy, char* out, bool* sawEnye) {
  const char* map = kNormaliseMap.out[rule];
  int length = 0;
  bool enye = false;
  bool afterSpace = true;  // at the start, a space would be leading
  for (int i = 0; i < kMaxFieldLength; ++i) {
    const unsigned char byte = static_cast<unsigned char>(source[i]);
    if (byte == 0) break;
    // 0xD1 and 0xF1 differ only in the bit 0x20.
    enye = enye || (byte | 0x20) == kSmallEnye;
    const char c = map[byte];
    if (c == '\0' || (tidy && c == ' ' && afterSpace)) {
      continue;
    }
    afterSpace = c == ' ';
    out[length++] = c;
  }
  if (tidy && length > 0 && afterSpace) {
    --length;
  }
  out[length] = '\0';
  if (sawEnye != nullptr) {
    *sawEnye = enye;
  }
  return length;
}

// The rows that match are those the walk passes the end of; the first of them in table order
// wins, as if the rows were tried one by one.
int LeadingPhraseLength(std::string_view text, const PhraseTable& table) {
  int node = 0;
  int bestRow = table.count;
  int bestLength = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const int symbol = PhraseSymbol(text[i]);
    if (symbol < 0) break;
    node = table.tree[node].next[symbol];
    if (node == 0) break;
    const int row = table.tree[node].row;
    if (row >= 0 && row < bestRow) {
      bestRow = row;
      bestLength = static_cast<int>(i) + 1;
    }
  }
  return bestLength;
}

}  // namespace

FieldText MakeFieldText(const char* source) {
  FieldText result;
  int length = 0;
  while (length < kMaxFieldLength && source[length] != '\0') {
    result.text[length] = source[length];
    ++length;
  }
  result.text[length] = '\0';
  result.length = length;
  return result;
}

FieldText NormaliseName(const char* source, EnyeRule rule) {
  FieldText result;
  result.length = NormaliseInto(source, rule, false, result.text, nullptr);
  return result;
}

FieldText NormaliseTidied(const char* source, EnyeRule rule, bool* sawEnye) {
  FieldText result;
  result.length = NormaliseInto(source, rule, true, result.text, sawEnye);
  return result;
}

FieldText StripLeadingPhrase(const FieldText& text, const PhraseTable& table) {
  const int skip = LeadingPhraseLength(View(text), table);
  FieldText result;
  result.length = text.length - skip;
  std::memcpy(result.text, text.text + skip, static_cast<size_t>(result.length) + 1);
  return result;
}

FieldText PrepareName(const char* typed, EnyeRule rule, bool* sawEnye) {
  FieldText result;
  const int length = NormaliseInto(typed, rule, true, result.text, sawEnye);
  const int skip = LeadingPhraseLength(std::string_view(result.text, length), ParticleTable);
  if (skip > 0) {
    std::memmove(result.text, result.text + skip, static_cast<size_t>(length - skip) + 1);
  }
  result.length = length - skip;
  return result;
}

char GivenNameInitial(const FieldText& prepared) {
  const char* space = static_cast<const char*>(std::memchr(prepared.text, ' ', prepared.length));
  if (space != nullptr) {
    const std::string_view firstWord(prepared.text, static_cast<size_t>(space - prepared.text));
    if (firstWord == "JOSE" || firstWord == "MARIA") {
      const int next = static_cast<int>(space - prepared.text) + 1;
      return next < prepared.length ? prepared.text[next] : 'X';
    }
  }
  return prepared.length > 0 ? prepared.text[0] : 'X';
}

char FirstInnerVowel(const FieldText& text) {
  for (int i = 1; i < text.length; ++i) {
    if (IsVowel(text.text[i])) {
      return text.text[i];
    }
  }
  return 'X';
}

char FirstInnerConsonant(const FieldText& text) {
  for (int i = 1; i < text.length; ++i) {
    const char c = text.text[i];
    if (!IsVowel(c) && static_cast<unsigned char>(c) != kCapitalEnye) {
      return c;
    }
  }
  return 'X';
}
