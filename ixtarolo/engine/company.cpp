#include "ixtarolo/engine/company.h"

#include <cstring>

#include "ixtarolo/engine/rfc.h"

namespace {

constexpr int kSuffixCount =
    static_cast<int>(sizeof CompanySuffixTable / sizeof CompanySuffixTable[0]);

bool EndsWith(const FieldText& text, std::string_view ending) {
  const std::string_view view = View(text);
  return view.size() >= ending.size() && view.substr(view.size() - ending.size()) == ending;
}

int CutCompanySuffix(FieldText& name) {
  for (int row = 0; row < kSuffixCount; ++row) {
    if (EndsWith(name, CompanySuffixTable[row])) {
      name.length -= static_cast<int>(CompanySuffixTable[row].size());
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
  constexpr std::string_view kSab = " SAB DE CV";
  constexpr std::string_view kSa = " SA DE CV";
  FieldText result = normalised;
  if (normalised.length >= 12 && EndsWith(normalised, kSab)) {
    result.length = normalised.length - static_cast<int>(kSab.size());
    std::memcpy(result.text + result.length, kSa.data(), kSa.size());
    result.length += static_cast<int>(kSa.size());
    result.text[result.length] = '\0';
  }
  return result;
}

void BuildCompanyStem(const char* name, int year, int month, int day, char* stem,
                      CompanyTrace* trace) {
  BuildCompanyStemFromNormalised(NormaliseTidied(name, DropEnye), year, month, day, stem, trace);
}

void BuildCompanyStemFromNormalised(const FieldText& normalised, int year, int month, int day,
                                    char* stem, CompanyTrace* trace) {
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
  return FoldSabSuffix(NormaliseTidied(name, DropEnye));
}

void ComputeCompanyRfc(const CompanyRequest& request, char* rfc) {
  // The stem and the homoclave text start from the same normalised name.
  const FieldText normalised = NormaliseTidied(request.companyName, DropEnye);
  char stem[kStemLength + 1];
  BuildCompanyStemFromNormalised(normalised, request.incorporationYear,
                                 request.incorporationMonth, request.incorporationDay, stem);
  const FieldText text = FoldSabSuffix(normalised);
  CompleteRfc(stem, text.text, text.length, rfc);
}
