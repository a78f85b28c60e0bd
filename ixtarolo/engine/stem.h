#pragma once

// The ten-character stems of a person's RFC and CURP: four key letters and the birth date.
#include "ixtarolo/engine/person.h"

constexpr int kStemLength = 10;
constexpr int kKeyLetters = 4;

enum class KeyKind { Rfc, Curp };

// Where a key letter comes from. P, M, N are the prepared paternal surname, maternal surname
// and given names; V is the first inner vowel, C the first inner consonant, I the initial.
enum class LetterSource { Keep, P1, P2, VP, M1, M2, N1, N2, CN, IN };

// One row of the letter table: the lengths of P and M it covers and its four letters.
struct StemLetterRow {
  int paternalMin, paternalMax;
  int maternalMin, maternalMax;
  LetterSource letters[kKeyLetters];
};

constexpr int kOrMore = kFieldSize;

inline constexpr StemLetterRow StemLetterTable[] = {
    {0, 0, 0, 0, {LetterSource::Keep, LetterSource::Keep, LetterSource::Keep, LetterSource::Keep}},
    {0, 0, 1, kOrMore, {LetterSource::M1, LetterSource::M2, LetterSource::N1, LetterSource::N2}},
    {1, 1, 0, 0, {LetterSource::Keep, LetterSource::Keep, LetterSource::Keep, LetterSource::Keep}},
    {1, 1, 1, kOrMore, {LetterSource::P1, LetterSource::Keep, LetterSource::M1, LetterSource::N1}},
    {2, 2, 0, 0, {LetterSource::P1, LetterSource::P2, LetterSource::N1, LetterSource::CN}},
    {2, 2, 1, 2, {LetterSource::P1, LetterSource::P2, LetterSource::M1, LetterSource::N1}},
    {2, 2, 3, kOrMore, {LetterSource::P1, LetterSource::P2, LetterSource::M1, LetterSource::IN}},
    {3, kOrMore, 0, 0, {LetterSource::P1, LetterSource::VP, LetterSource::N1, LetterSource::CN}},
    {3, kOrMore, 1, 2, {LetterSource::P1, LetterSource::VP, LetterSource::M1, LetterSource::N1}},
    {3, kOrMore, 3, kOrMore, {LetterSource::P1, LetterSource::VP, LetterSource::M1, LetterSource::IN}},
};

inline constexpr const char* InconvenientWords[] = {
    "BUEI", "CACA", "CAGA", "CAKA", "COGE", "COJE", "COJO", "FETO", "JOTO", "KACO",
    "KAGO", "KOJO", "KULO", "LOCO", "LOKO", "MAMO", "MEAS", "MION", "MULA", "BUEY",
    "CACO", "CAGO", "CAKO", "COJA", "COJI", "CULO", "GUEY", "KACA", "KAGA", "KOGE",
    "KAKA", "LOCA", "LOKA", "MAME", "MEAR", "MEON", "MOCO", "PEDA", "PEDO", "PUTA",
    "QULO", "RUIN", "PENE", "PUTO", "RATA", "ROBO",
};

// How a stem was built, for people who want to see why their key reads as it does.
struct StemTrace {
  FieldText paternal, maternal, given;  // prepared
  int letterRow;                        // row of StemLetterTable
  char picked[kKeyLetters];             // each letter as its rule found it; 0 where none
  char letters[kKeyLetters];            // after the filler and before masking
  int maskedWord;                       // row of InconvenientWords, or -1
};

// Replaces the fourth (RFC) or second (CURP) letter by X when the four letters are an
// inconvenient word; returns the word's row, or -1.
int MaskInconvenientWord(char* letters, KeyKind kind);

// Writes the RFC's or the CURP's stem, ten characters and a NUL.
void BuildPersonStem(const PreparedPerson& person, KeyKind kind, char* stem,
                     StemTrace* trace = nullptr);

// Both stems at once, the same as BuildPersonStem for each kind: the letters are picked once
// when the two keys read the same names.
void BuildPersonStems(const PreparedPerson& person, char* rfcStem, char* curpStem,
                      StemTrace* rfcTrace = nullptr, StemTrace* curpTrace = nullptr);
