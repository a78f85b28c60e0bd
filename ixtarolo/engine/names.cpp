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
// spaces are kept only between words, one at a time. Locals keep the loop free of reloads
// that stores through char would otherwise force.
int NormaliseInto(const char* source, EnyeRule rule, bool tidy, char* out) {
  const char* map = kNormaliseMap.out[rule];
  int length = 0;
  for (int i = 0; i < kMaxFieldLength; ++i) {
    const unsigned char byte = static_cast<unsigned char>(source[i]);
    if (byte == 0) break;
    const char c = map[byte];
    if (c == '\0' || (tidy && c == ' ' && (length == 0 || out[length - 1] == ' '))) {
      continue;
    }
    out[length++] = c;
  }
  if (tidy && length > 0 && out[length - 1] == ' ') {
    --length;
  }
  out[length] = '\0';
  return length;
}

int LeadingPhraseLength(std::string_view text, const PhraseTable& table) {
  // Most names start with a letter no row starts with; that answer needs no row at all.
  const unsigned first = text.empty() ? 32u : static_cast<unsigned char>(text[0]) - 'A';
  if (first >= 26 || (table.firstLetters >> first & 1u) == 0) {
    return 0;
  }
  for (int row = 0; row < table.count; ++row) {
    const std::string_view phrase = table.rows[row];
    if (phrase[0] == text[0] && text.substr(0, phrase.size()) == phrase) {
      return static_cast<int>(phrase.size());
    }
  }
  return 0;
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
  result.length = NormaliseInto(source, rule, false, result.text);
  return result;
}

FieldText NormaliseTidied(const char* source, EnyeRule rule) {
  FieldText result;
  result.length = NormaliseInto(source, rule, true, result.text);
  return result;
}

FieldText StripLeadingPhrase(const FieldText& text, const PhraseTable& table) {
  const int skip = LeadingPhraseLength(View(text), table);
  FieldText result;
  result.length = text.length - skip;
  std::memcpy(result.text, text.text + skip, static_cast<size_t>(result.length) + 1);
  return result;
}

FieldText PrepareName(const char* typed, EnyeRule rule) {
  FieldText result;
  const int length = NormaliseInto(typed, rule, true, result.text);
  const int skip = LeadingPhraseLength(std::string_view(result.text, length), ParticleTable);
  if (skip > 0) {
    std::memmove(result.text, result.text + skip, static_cast<size_t>(length - skip) + 1);
  }
  result.length = length - skip;
  return result;
}

bool HasEnye(const char* typed) {
  for (int i = 0; i < kMaxFieldLength && typed[i] != '\0'; ++i) {
    const unsigned char byte = static_cast<unsigned char>(typed[i]);
    if (byte == kSmallEnye || byte == kCapitalEnye) {
      return true;
    }
  }
  return false;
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
