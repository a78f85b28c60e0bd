/*
 * Turns a company name and date into the RFC stem, then passes the stem and the name to
 * CompleteRfc for the remaining characters. The name is normalised once, and both uses start from
 * that result. For the letters, the legal ending is cut, up to three words are found, and their
 * number and lengths choose a row of CompanyLetterTable. The cutting moves only a view, so the
 * homoclave text still has its ending. A trace, where given, is filled along the way.
 */
#include "ixtarolo/engine/company.h"

#include <cstring>

#include "ixtarolo/engine/date_part.h"

namespace {

constexpr int kSuffixCount =
    static_cast<int>(sizeof CompanySuffixTable / sizeof CompanySuffixTable[0]);
constexpr int kMaxCompanyWords = 3;

// The size test must come first: with a longer ending the subtraction would wrap and substr would
// throw.
bool EndsWith(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

// The row of the ending cut off the end of name, or -1.
int CutCompanySuffix(std::string_view& name) {
  // The first match wins and only one ending is cut. " S DE RL DE CV" has to stand before " RL DE
  // CV", or the shorter one would match first and leave " S DE" on the name.
  for (int row = 0; row < kSuffixCount; ++row) {
    if (EndsWith(name, CompanySuffixTable[row])) {
      name.remove_suffix(CompanySuffixTable[row].size());
      return row;
    }
  }
  return -1;
}

struct CompanyWords {
  std::string_view words[kMaxCompanyWords];
  int count;
  size_t firstWordAt;  // after the leading article or particle
};

// The first three words of a tidied name, one article or particle skipped before each.
CompanyWords FindCompanyWords(std::string_view name) {
  CompanyWords found{};
  size_t at = 0;
  // at can end up one past the size after the last word, so it is tested before substr, which
  // would throw there. Words are split at single spaces; a doubled space would count as an empty
  // word. "GRUPO DEL NORTE" gives GRUPO and NORTE.
  while (found.count < kMaxCompanyWords && at < name.size()) {
    at += static_cast<size_t>(LeadingPhraseLength(name.substr(at), CompanyWordTable));
    if (found.count == 0) found.firstWordAt = at;
    if (at >= name.size()) break;
    size_t end = name.find(' ', at);
    if (end == std::string_view::npos) end = name.size();
    found.words[found.count++] = name.substr(at, end - at);
    at = end + 1;
  }
  return found;
}

// The result indexes CompanyLetterTable, so the enum and the table rows must keep the same order.
// "GRUPO NORTE" takes G, N, O; "GRUPO X" has no second letter in its last word and takes G, X, U.
CompanyWordShape ShapeOf(const CompanyWords& found) {
  switch (found.count) {
    case 0: return CompanyWordShape::NoWord;
    case 1: return CompanyWordShape::OneWord;
    case 2:
      return found.words[1].size() == 1 ? CompanyWordShape::TwoWordsSecondOneLetter
                                        : CompanyWordShape::TwoWords;
  }
  return CompanyWordShape::ThreeWords;
}

}  // namespace

PreparedCompany PrepareCompany(const CompanyRequest& request) {
  return PreparedCompany{NormaliseTidied(request.companyName, EnyeRule::DropEnye), request.incorporationYear,
                         request.incorporationMonth, request.incorporationDay};
}

void BuildCompanyStem(const PreparedCompany& company, char* stem, CompanyTrace* trace) {
  std::string_view name = View(company.name);
  const int suffixRow = CutCompanySuffix(name);
  const CompanyWords found = FindCompanyWords(name);
  const CompanyLetterOrigin* origins = CompanyLetterTable[static_cast<int>(ShapeOf(found))];
  stem[0] = '-';
  // The words of a normalised name hold capitals only: every letter taken is one a key holds.
  for (int i = 0; i < 3; ++i) {
    CompanyLetterOrigin origin = origins[i];
    char letter = 'X';
    // The word number is tested first because 0 would index before the array. A lone word "NG"
    // gives N, G and then X, and the trace records that X as filler.
    if (origin.word > 0 &&
        static_cast<size_t>(origin.letter) <= found.words[origin.word - 1].size()) {
      letter = found.words[origin.word - 1][origin.letter - 1];
    } else {
      origin = {0, 0};
    }
    stem[1 + i] = letter;
    if (trace != nullptr) trace->origins[i] = origin;
  }
  DatePart(company.year, company.month, company.day, stem + 4);
  stem[kStemLength] = '\0';
  if (trace != nullptr) {
    trace->normalised = company.name;
    trace->suffixRow = suffixRow;
    trace->words = CopyFieldText(name.substr(found.firstWordAt));
  }
}

FieldText FoldSabSuffix(const FieldText& normalised) {
  constexpr std::string_view kSab = " SAB DE CV";
  constexpr std::string_view kSa = " SA DE CV";
  FieldText result = normalised;
  // The ending is ten bytes, so at least two must precede it; a shorter text comes back unchanged.
  // "GRUPO AZTECA SAB DE CV" goes from 22 bytes to 21, and since the new ending is shorter it
  // always fits.
  if (normalised.length >= 12 && EndsWith(View(normalised), kSab)) {
    result.length = normalised.length - static_cast<int>(kSab.size());
    std::memcpy(result.text + result.length, kSa.data(), kSa.size());
    result.length += static_cast<int>(kSa.size());
    result.text[result.length] = '\0';
  }
  return result;
}

void ComputeCompanyRfc(const CompanyRequest& request, char* rfc, CompanyTrace* trace) {
  // The stem and the homoclave text start from the same normalised name.
  const PreparedCompany company = PrepareCompany(request);
  char stem[kStemLength + 1];
  BuildCompanyStem(company, stem, trace);
  const FieldText text = FoldSabSuffix(company.name);
  CompleteRfc(stem, text.text, text.length, rfc, trace != nullptr ? &trace->homoclave : nullptr);
  if (trace != nullptr) trace->homoclaveText = text;
}
