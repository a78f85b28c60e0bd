#pragma once

// Checks of a key someone was given, as offices issue them: length, alphabet, date, state
// code, century character and check character. The problems are plain records, so that each
// front end words them in its own language.
#include <string_view>

#include "ixtarolo/engine/identifiers.h"

enum class KeyType { Unknown, PersonRfc, CompanyRfc, Curp };

enum class KeyFault {
  Length,               // no key has this many characters
  NameLetter,           // the character at position must be a letter of the name
  DateDigit,            // ... a digit of the date
  HomoclaveCharacter,   // ... one of HomoclaveAlphabet
  RfcCheckForm,         // ... an RFC check character: 0-9 or A
  SexLetter,            // ... H or M
  StateCode,            // the two characters from position must be a code of StateTable
  Consonant,            // ... a consonant of the name
  CenturyCharacter,     // ... a digit (born up to 1999) or a letter (from 2000)
  CurpCheckForm,        // ... a digit
  DateNotInCalendar,    // the six digits from position (YYMMDD) are no day of the calendar
  WrongCheckCharacter,  // the check character at position should be expected
};

struct KeyProblem {
  KeyFault fault;
  int position;   // index of the first character concerned, in the key as given
  char expected;  // for WrongCheckCharacter: what the other characters give
};

// At most one problem per character, and the date's.
constexpr int kMaxKeyProblems = kCurpLength + 1;

struct KeyCheck {
  KeyType type;
  int problemCount;  // 0 for a valid key
  KeyProblem problems[kMaxKeyProblems];
};

// key in Windows-1252 bytes; small letters count as capitals. 13 characters: a person's RFC,
// or a legal entity's with the leading hyphen the engine writes; 12: a legal entity's RFC as
// offices write it; 18: a CURP. RFCs are checked with the issued check values, so names with
// the enye or "&" pass; CURPs with CheckCharacterTable, as they are computed.
KeyCheck CheckKey(std::string_view key);
