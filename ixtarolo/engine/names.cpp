#include "ixtarolo/engine/names.h"

#include <cstring>

namespace {

struct NormaliseMap {
  char out[2][256];  // by EnyeRule; 0 means the byte is dropped
};

constexpr NormaliseMap BuildNormaliseMap() {
  NormaliseMap map{};
  for (int rule = 0; rule < 2; ++rule) {
    map.out[rule][' '] = ' ';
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
  const char* map = kNormaliseMap.out[rule];
  FieldText result;
  int length = 0;
  for (int i = 0; i < kMaxFieldLength && source[i] != '\0'; ++i) {
    const char c = map[static_cast<unsigned char>(source[i])];
    if (c != '\0') {
      result.text[length++] = c;
    }
  }
  result.text[length] = '\0';
  result.length = length;
  return result;
}

void TidySpaces(FieldText& text) {
  int length = 0;
  for (int i = 0; i < text.length; ++i) {
    const char c = text.text[i];
    if (c == ' ' && (length == 0 || text.text[length - 1] == ' ')) {
      continue;
    }
    text.text[length++] = c;
  }
  if (length > 0 && text.text[length - 1] == ' ') {
    --length;
  }
  text.text[length] = '\0';
  text.length = length;
}

FieldText StripLeadingPhrase(const FieldText& text, const PhraseTable& table) {
  int skip = 0;
  for (int row = 0; row < table.count; ++row) {
    const int rowLength = static_cast<int>(std::strlen(table.rows[row]));
    if (text.length >= rowLength && std::memcmp(text.text, table.rows[row], rowLength) == 0) {
      skip = rowLength;
      break;
    }
  }
  FieldText result;
  result.length = text.length - skip;
  std::memcpy(result.text, text.text + skip, result.length);
  result.text[result.length] = '\0';
  return result;
}

FieldText PrepareName(const char* typed, EnyeRule rule) {
  FieldText text = NormaliseName(typed, rule);
  TidySpaces(text);
  return StripLeadingPhrase(text, ParticleTable);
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
