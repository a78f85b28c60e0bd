#include "ixtarolo/engine/names.h"

#include <cstring>

#include "ixtarolo/engine/name_steps.h"

namespace {

bool IsVowel(char c) {
  return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}

// Writes the normalised bytes of source and a NUL into out and returns their count; with tidy,
// spaces are kept only between words, one at a time. Notes in sawEnye whether an enye was read.
// The fast form of NormaliseIntoPlainly below: one table lookup a byte, the enye noted by a
// bit of its entry, in the steps a reader that normalises as it converts takes too.
int NormaliseInto(const char* source, EnyeRule rule, bool tidy, char* out, bool* sawEnye) {
  NameWriter name = StartName(out, rule, tidy);
  for (int i = 0; i < kMaxFieldLength && source[i] != '\0'; ++i) {
    PutNameByte(name, static_cast<unsigned char>(source[i]));
  }
  return EndName(name, sawEnye);
}

// The byte as the rules write it: its capital, a space, X or nothing for the enye, or 0 for
// a byte that is dropped.
char PlainCapital(unsigned char byte, EnyeRule rule) {
  if (byte >= 'A' && byte <= 'Z') return static_cast<char>(byte);
  if (byte >= 'a' && byte <= 'z') return static_cast<char>(byte - 'a' + 'A');
  if (byte == ' ') return ' ';
  if (byte == kSmallEnye || byte == kCapitalEnye) return rule == EnyeRule::EnyeAsX ? 'X' : 0;
  for (const AccentedVowelRow& row : AccentedVowelTable) {
    for (unsigned char source : row.sources) {
      if (byte == source) return row.written;
    }
  }
  return 0;
}

// NormaliseInto as the rules read, one step at a time: each byte written as its capital,
// then, when tidying, the spaces at both ends dropped and each run of them made one.
int NormaliseIntoPlainly(const char* source, EnyeRule rule, bool tidy, char* out, bool* sawEnye) {
  int length = 0;
  bool enye = false;
  for (int i = 0; i < kMaxFieldLength && source[i] != '\0'; ++i) {
    const unsigned char byte = static_cast<unsigned char>(source[i]);
    enye = enye || byte == kSmallEnye || byte == kCapitalEnye;
    const char c = PlainCapital(byte, rule);
    if (c != 0) out[length++] = c;
  }
  if (tidy) {
    int kept = 0;
    for (int i = 0; i < length; ++i) {
      if (out[i] == ' ' && (kept == 0 || out[kept - 1] == ' ')) continue;
      out[kept++] = out[i];
    }
    if (kept > 0 && out[kept - 1] == ' ') --kept;
    length = kept;
  }
  out[length] = '\0';
  if (sawEnye != nullptr) *sawEnye = enye;
  return length;
}

}  // namespace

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

FieldText CopyFieldText(std::string_view text) {
  FieldText result;
  result.length = text.size() < kMaxFieldLength ? static_cast<int>(text.size()) : kMaxFieldLength;
  std::memcpy(result.text, text.data(), static_cast<size_t>(result.length));
  result.text[result.length] = '\0';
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

FieldText NormaliseNamePlainly(const char* source, EnyeRule rule) {
  FieldText result;
  result.length = NormaliseIntoPlainly(source, rule, false, result.text, nullptr);
  return result;
}

FieldText NormaliseTidiedPlainly(const char* source, EnyeRule rule, bool* sawEnye) {
  FieldText result;
  result.length = NormaliseIntoPlainly(source, rule, true, result.text, sawEnye);
  return result;
}

namespace {

// PrepareName into a field of its own, so that a large record is not copied for it.
void PrepareNameInto(const char* typed, EnyeRule rule, bool* sawEnye, FieldText& result) {
  const int length = NormaliseInto(typed, rule, true, result.text, sawEnye);
  const int skip = LeadingPhraseLength(std::string_view(result.text, length), ParticleTable);
  if (skip > 0) {
    std::memmove(result.text, result.text + skip, static_cast<size_t>(length - skip) + 1);
  }
  result.length = length - skip;
}

}  // namespace

FieldText PrepareName(const char* typed, EnyeRule rule, bool* sawEnye) {
  FieldText result;
  PrepareNameInto(typed, rule, sawEnye, result);
  return result;
}

void FinishPersonName(const char* typed, PersonName& name) {
  name.particleLength = LeadingPhraseLength(View(name.normalised), ParticleTable);
  // With the enye as X even the particle may differ ("Ñ de la Cruz" keeps its DE LA), so
  // that form is prepared again from what was typed.
  if (name.heldEnye) PrepareNameInto(typed, EnyeRule::EnyeAsX, nullptr, name.preparedEnyeAsX);
}

void PreparePersonName(const char* typed, PersonName& name) {
  name.normalised.length =
      NormaliseInto(typed, EnyeRule::DropEnye, true, name.normalised.text, &name.heldEnye);
  FinishPersonName(typed, name);
}

// A first word the initial passes over, with the space after it: the prefix alone shows that
// the word ends there, so no search for the space is needed.
constexpr std::string_view kInitialSkippedWords[] = {"JOSE ", "MARIA "};

char GivenNameInitial(std::string_view prepared) {
  for (const std::string_view word : kInitialSkippedWords) {
    if (prepared.size() >= word.size() &&
        std::memcmp(prepared.data(), word.data(), word.size()) == 0) {
      return prepared.size() > word.size() ? prepared[word.size()] : 'X';
    }
  }
  return prepared.empty() ? 'X' : prepared[0];
}

char FirstInnerVowel(std::string_view text) {
  for (size_t i = 1; i < text.size(); ++i) {
    if (IsVowel(text[i])) {
      return text[i];
    }
  }
  return 'X';
}

char FirstInnerConsonant(std::string_view text) {
  for (size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (!IsVowel(c) && static_cast<unsigned char>(c) != kCapitalEnye) {
      return c;
    }
  }
  return 'X';
}
