#include "ixtarolo/engine/company.h"

#include <cstring>

#include "ixtarolo/engine/rfc.h"

namespace {

constexpr int kSuffixCount =
    static_cast<int>(sizeof CompanySuffixTable / sizeof CompanySuffixTable[0]);

bool EndsWith(const FieldText& text, const char* ending, int endingLength) {
  return text.length >= endingLength &&
         std::memcmp(text.text + text.length - endingLength, ending, endingLength) == 0;
}

int CutCompanySuffix(FieldText& name) {
  for (int row = 0; row < kSuffixCount; ++row) {
    const int length = static_cast<int>(std::strlen(CompanySuffixTable[row]));
    if (EndsWith(name, CompanySuffixTable[row], length)) {
      name.length -= length;
      name.text[name.length] = '\0';
      return row;
    }
  }
  return -1;
}

// The text after the first space, its leading phrase removed;
// empty when there is no space.
FieldText AfterFirstSpace(const FieldText& text) {
  FieldText rest;
  rest.length = 0;
  rest.text[0] = '\0';
  const void* space = std::memchr(text.text, ' ', text.length);
  if (space != nullptr) {
    const int start = static_cast<int>(static_cast<const char*>(space) - text.text) + 1;
    rest.length = text.length - start;
    std::memcpy(rest.text, text.text + start, rest.length);
    rest.text[rest.length] = '\0';
    rest = StripLeadingPhrase(rest, CompanyWordTable);
  }
  return rest;
}

struct Letter {
  char c;
  CompanyLetterOrigin origin;
};

}  // namespace

FieldText FoldSabSuffix(const FieldText& normalised) {
  static constexpr char kSab[] = " SAB DE CV";
  static constexpr char kSa[] = " SA DE CV";
  constexpr int kSabLength = sizeof kSab - 1;
  FieldText result = normalised;
  if (normalised.length >= 12 && EndsWith(normalised, kSab, kSabLength)) {
    result.length = normalised.length - kSabLength;
    std::memcpy(result.text + result.length, kSa, sizeof kSa);
    result.length += static_cast<int>(sizeof kSa - 1);
  }
  return result;
}

void BuildCompanyStem(const char* name, int year, int month, int day, char* stem,
                      CompanyTrace* trace) {
  FieldText normalised = NormaliseName(name, DropEnye);
  TidySpaces(normalised);
  FieldText cut = normalised;
  const int suffixRow = CutCompanySuffix(cut);
  const FieldText w = StripLeadingPhrase(cut, CompanyWordTable);

  Letter letters[3] = {{'X', {0, 0}}, {'X', {0, 0}}, {'X', {0, 0}}};
  if (w.length > 0) {
    letters[0] = {w.text[0], {1, 1}};
    if (w.length > 1 && w.text[1] != ' ') {
      letters[1] = {w.text[1], {1, 2}};
      if (w.length > 2 && w.text[2] != ' ') {
        letters[2] = {w.text[2], {1, 3}};
      }
    }
    const FieldText b = AfterFirstSpace(w);
    if (b.length > 0) {
      letters[1] = {b.text[0], {2, 1}};
      if (b.length > 1) {
        if (b.text[1] == ' ') {
          FieldText third;
          third.length = b.length - 2;
          std::memcpy(third.text, b.text + 2, third.length);
          third.text[third.length] = '\0';
          third = StripLeadingPhrase(third, CompanyWordTable);
          if (third.length > 0) {
            letters[2] = {third.text[0], {3, 1}};
          }
        } else {
          letters[2] = {b.text[1], {2, 2}};
          const FieldText c = AfterFirstSpace(b);
          if (c.length > 0) {
            letters[2] = {c.text[0], {3, 1}};
          }
        }
      }
    }
  }

  stem[0] = '-';
  for (int i = 0; i < 3; ++i) {
    const char c = KeyLetterOrX(letters[i].c);
    if (c != letters[i].c) {
      letters[i].origin = {0, 0};
    }
    stem[1 + i] = c;
  }
  DatePart(year, month, day, stem + 4);
  stem[kStemLength] = '\0';
  if (trace != nullptr) {
    trace->normalised = normalised;
    trace->suffixRow = suffixRow;
    trace->words = w;
    for (int i = 0; i < 3; ++i) {
      trace->origins[i] = letters[i].origin;
    }
  }
}

FieldText CompanyHomoclaveText(const char* name) {
  FieldText normalised = NormaliseName(name, DropEnye);
  TidySpaces(normalised);
  return FoldSabSuffix(normalised);
}

void ComputeCompanyRfc(const CompanyRequest& request, char* rfc) {
  char stem[kStemLength + 1];
  BuildCompanyStem(request.companyName, request.incorporationYear, request.incorporationMonth,
                   request.incorporationDay, stem);
  const FieldText text = CompanyHomoclaveText(request.companyName);
  CompleteRfc(stem, text.text, text.length, rfc);
}
