/*
 * Writes out, line by line, how the characters of a key came about. ExplainPerson and
 * ExplainCompany first run the key builder with a trace, then print what the trace recorded beside
 * characters taken from the finished key. The stem section serves both keys of a person, and the
 * homoclave section serves the RFC of a person and of a company. Key characters are found by fixed
 * position, so a change of key layout must be followed here.
 */
#include "ixtarolo/cli/explain.h"

#include <cstdio>
#include <string_view>

#include "ixtarolo/cli/encoding.h"
#include "ixtarolo/engine/company.h"
#include "ixtarolo/engine/person_keys.h"

namespace {

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string Number(int value) {
  return std::to_string(value);
}

// The last form names only the two ends, so it suits a range of two neighbouring lengths: 1 to 2
// reads "1 or 2". kOrMore marks a range with no upper end.
std::string LengthRange(int from, int to) {
  if (from == to) return Number(from);
  if (to == kOrMore) return Number(from) + " or more";
  return Number(from) + " or " + Number(to);
}

const char* SourceText(LetterSource source) {
  switch (source) {
    case LetterSource::P1: return "first letter of the paternal surname";
    case LetterSource::P2: return "second letter of the paternal surname";
    case LetterSource::VP: return "first vowel of the paternal surname after its first letter";
    case LetterSource::M1: return "first letter of the maternal surname";
    case LetterSource::M2: return "second letter of the maternal surname";
    case LetterSource::N1: return "first letter of the given names";
    case LetterSource::N2: return "second letter of the given names";
    case LetterSource::CN: return "first consonant of the given names after their first letter";
    case LetterSource::IN:
      return "initial of the given names (of the second name after a first JOSE or MARIA)";
    // After EffectiveSource, Keep is left only for the second letter, whose starting value is Keep
    // itself.
    case LetterSource::Keep: break;
  }
  return "always X in this place";
}

// Keep in a table row means that the row leaves the starting choice alone: Keep for the first
// letter resolves to P1, any other entry replaces it.
LetterSource EffectiveSource(int row, int letter) {
  constexpr LetterSource kStart[kKeyLetters] = {LetterSource::P1, LetterSource::Keep,
                                                LetterSource::M1, LetterSource::IN};
  const LetterSource source = StemLetterTable[row].letters[letter];
  return source == LetterSource::Keep ? kStart[letter] : source;
}

// Compares the character the rule found with the letter that was used. The end mark and the space
// are tested first because they too differ from the letter, and would otherwise be worded as the
// general case.
std::string PickedText(char picked, char letter) {
  if (picked == '\0') return "none there, so X";
  if (picked == ' ') return "a space, and a key holds no space, so X";
  if (picked != letter) return Quoted(std::string(1, picked)) + ", not a letter, so X";
  return std::string(1, letter);
}

// The letters come from the trace, not from key: masking changes a letter in key that the letter
// rule did not choose. Only the date is read from key.
void ExplainStem(std::string& out, const char* key, const StemTrace& trace, KeyKind kind) {
  const StemLetterRow& row = StemLetterTable[trace.letterRow];
  out += "  prepared names: paternal " + Quoted(View(trace.paternal)) + " (" +
         Number(trace.paternal.length) + "), maternal " + Quoted(View(trace.maternal)) + " (" +
         Number(trace.maternal.length) + "), given " + Quoted(View(trace.given)) + "\n";
  out += "  letter rule for paternal length " +
         LengthRange(row.paternalMin, row.paternalMax) + " and maternal length " +
         LengthRange(row.maternalMin, row.maternalMax) + ":\n";
  for (int i = 0; i < kKeyLetters; ++i) {
    out += "    letter " + Number(i + 1) + ": " + SourceText(EffectiveSource(trace.letterRow, i)) +
           ": " + PickedText(trace.picked[i], trace.letters[i]) + "\n";
  }
  // A negative maskedWord means nothing was masked. The same word is masked differently in the two
  // keys: ABCD would become ABCX in the RFC and AXCD in the CURP.
  if (trace.maskedWord >= 0) {
    out += "  " + std::string(trace.letters, kKeyLetters) + " is an inconvenient word: the " +
           (kind == KeyKind::Rfc ? "fourth" : "second") + " letter becomes X\n";
  }
  out += "  date: " + std::string(key + kKeyLetters, 6) + " (YYMMDD)\n";
}

// Reads rfc up to index 12, so it needs a complete key of 13 characters.
void ExplainHomoclave(std::string& out, const char* rfc, std::string_view text,
                      const RfcTrace& trace) {
  char kept[8];
  // Padding keeps the leading zeros of the three digits: a pair sum of 12045 shows as 045 = 34 x 1
  // + 11.
  std::snprintf(kept, sizeof kept, "%03d", trace.keptSum);
  out += "  homoclave text: " + Quoted(text) + "\n";
  out += "  pair sum " + Number(trace.pairSum) + ", last three digits " + kept + " = 34 x " +
         Number(trace.quotient) + " + " + Number(trace.remainder) + ": homoclave " +
         std::string(rfc + 10, 2) + "\n";
  const int remainder = trace.checkRemainder;
  out += "  check sum over " + std::string(rfc, 12) + " (weights 13 to 2): " +
         Number(trace.checkSum) + ", remainder " + Number(remainder) + " of 11";
  // Remainder 0 has its own wording, as 11 - 0 would show 11. Remainder 2 shows 11 - 2 = 9;
  // remainder 1 shows 10, which is no single digit, so the character itself is taken from the key.
  if (remainder == 0) {
    out += ": check character 0\n";
  } else {
    out += ", 11 - " + Number(remainder) + " = " + Number(11 - remainder) +
           ": check character " + rfc[12] + "\n";
  }
}

// The field text is a temporary that lives until the end of this whole expression, long enough for
// the conversion to read it through View.
std::string Typed(const char* field) {
  return Quoted(Cp1252ToUtf8(View(MakeFieldText(field))));
}

}  // namespace

// The request supplies only the "Typed" line and the keys come from person, so both must describe
// the same person.
std::string ExplainPerson(const PersonRequest& request, const PreparedPerson& person) {
  std::string out;
  out += "Typed: paternal " + Typed(request.paternalSurname) + ", maternal " +
         Typed(request.maternalSurname) + ", given " + Typed(request.givenNames) + "\n";

  // The batch's own entry point: what is shown is what these keys were made from.
  char rfc[kFieldSize];
  char curp[kFieldSize];
  PersonTrace trace;
  // Must run before the sections below: it fills both keys and the trace they read.
  BuildPersonKeys(person, rfc, curp, &trace);
  out += "RFC " + std::string(rfc) + "\n";
  ExplainStem(out, rfc, trace.rfc.stem, KeyKind::Rfc);
  ExplainHomoclave(out, rfc, std::string_view(trace.rfc.fullName.text, trace.rfc.fullName.length),
                   trace.rfc.homoclave);

  const CurpTrace& tail = trace.curp;
  out += "CURP " + std::string(curp) + "\n";
  ExplainStem(out, curp, tail.stem, KeyKind::Curp);
  // Starting from a std::string makes + append the character; a plain literal plus a char would
  // move the pointer instead.
  out += std::string("  sex ") + curp[10] + ", state " + std::string(curp + 11, 2) + "\n";
  const char* const parts[3] = {"paternal", "maternal", "given"};
  const FieldText* const names[3] = {&tail.paternal, &tail.maternal, &tail.given};
  // The three consonants stand at positions 13 to 15 of the CURP, in the order of these arrays.
  for (int i = 0; i < 3; ++i) {
    out += "  consonant " + Number(i + 1) + ": first consonant after the first letter of the " +
           parts[i] + " " + Quoted(View(*names[i])) + " (enye as X): " +
           PickedText(tail.consonants[i], curp[13 + i]) +
           "\n";
  }
  out += std::string("  century: ") + curp[16] +
         (curp[16] == '0' ? " (born up to 1999)\n" : " (born from 2000)\n");
  // The check digit is printed from the key, not worked out again from this remainder.
  const int remainder = tail.checkSum % 10;
  out += "  check sum over " + std::string(curp, 17) + " (weights 18 to 2): " +
         Number(tail.checkSum) + ", remainder " + Number(remainder) + " of 10: check digit " +
         curp[17] + "\n";
  return out;
}

std::string ExplainCompany(const CompanyRequest& request) {
  std::string out;
  out += "Typed: " + Typed(request.companyName) + "\n";
  char rfc[kFieldSize];
  CompanyTrace trace;
  ComputeCompanyRfc(request, rfc, &trace);
  out += "RFC " + std::string(rfc) + "\n";
  out += "  normalised name: " + Quoted(View(trace.normalised)) + "\n";
  // A negative row means no ending was removed. The first character of the table entry is left out
  // of the message, so an entry must not be empty.
  if (trace.suffixRow >= 0) {
    out += "  company-type ending removed: " +
           Quoted(CompanySuffixTable[trace.suffixRow].substr(1)) + "\n";
  }
  out += "  words after a leading article or particle: " + Quoted(View(trace.words)) + "\n";
  // Words and letters are counted from 1, which leaves index 0 unused; word 0 in an origin means
  // that no word supplied the letter.
  const char* const ordinals[4] = {"", "first", "second", "third"};
  for (int i = 0; i < 3; ++i) {
    const CompanyLetterOrigin& origin = trace.origins[i];
    out += "    letter " + Number(i + 1) + ": ";
    if (origin.word == 0) {
      out += "no word gives one: X\n";
    } else {
      // The three letters stand at positions 1 to 3 of the key, so the date starts at 4 as in a
      // person's RFC and ExplainHomoclave can use the same positions for both.
      out += std::string(ordinals[origin.letter]) + " letter of the " + ordinals[origin.word] +
             " word (particles skipped): " + rfc[1 + i] + "\n";
    }
  }
  out += "  date: " + std::string(rfc + 4, 6) + " (YYMMDD)\n";
  ExplainHomoclave(out, rfc, View(trace.homoclaveText), trace.homoclave);
  return out;
}
