/*
 * Turns the engine's findings about a key into sentences a user can read. ValidateKey has CheckKey
 * examine the key once, then passes each problem to ProblemText, keeping the engine's order. The
 * engine gives positions and faults only, so the wording reads the offending characters back from
 * the same key.
 */
#include "ixtarolo/cli/validate.h"

namespace {

// Engine positions count from 0 and the messages from 1: index 3 becomes "character 4".
std::string Position(int index) {
  return "character " + std::to_string(index + 1);
}

// Changes a to z only; other Windows-1252 bytes, such as the enye, pass through unchanged.
char Capital(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The key must be the one the problem was found in, because some cases read it at
// problem.position.
std::string ProblemText(const KeyProblem& problem, KeyType type, std::string_view key) {
  const int at = problem.position;
  switch (problem.fault) {
    case KeyFault::Length:
      return "has " + std::to_string(key.size()) +
             " characters: an RFC has 13 (12 for a legal entity), a CURP 18";
    case KeyFault::NameLetter: return Position(at) + " must be a letter of the name";
    case KeyFault::DateDigit: return Position(at) + " must be a digit of the date";
    case KeyFault::HomoclaveCharacter:
      return Position(at) + " must be a homoclave character (1-9, A-Z without O)";
    case KeyFault::RfcCheckForm: return Position(at) + " must be a check character (0-9 or A)";
    case KeyFault::SexLetter: return Position(at) + " must be the sex, H or M";
    case KeyFault::StateCode:
      // The position is that of the first of the two letters: 11 gives "characters 12 and 13".
      return "characters " + std::to_string(at + 1) + " and " + std::to_string(at + 2) +
             " must be a state code";
    case KeyFault::Consonant: return Position(at) + " must be a consonant of the name";
    case KeyFault::CenturyCharacter:
      return Position(at) + " must be a digit (born up to 1999) or a letter (from 2000)";
    case KeyFault::CurpCheckForm: return Position(at) + " must be the check digit";
    case KeyFault::DateNotInCalendar:
      // Takes six characters from the start of the date: PELJ8513142A5 with position 4 gives
      // 851314.
      return "the date " + std::string(key.substr(static_cast<size_t>(at), 6)) +
             " (YYMMDD) is not a day of the calendar";
    case KeyFault::WrongCheckCharacter:
      // The std::string makes each + join text; on a plain literal, adding a char would move the
      // pointer instead.
      return std::string(type == KeyType::Curp ? "the check digit is "
                                               : "the check character is ") +
             Capital(key[static_cast<size_t>(at)]) + ", the other characters give " +
             problem.expected;
  }
  return "is not a key";
}

}  // namespace

KeyVerdict ValidateKey(std::string_view key) {
  const KeyCheck check = CheckKey(key);
  KeyVerdict verdict{check.type, {}};
  for (int i = 0; i < check.problemCount; ++i) {
    verdict.problems.push_back(ProblemText(check.problems[i], check.type, key));
  }
  return verdict;
}

const char* KeyTypeText(KeyType type) {
  switch (type) {
    case KeyType::PersonRfc: return "RFC of a person";
    case KeyType::CompanyRfc: return "RFC of a legal entity";
    case KeyType::Curp: return "CURP";
    case KeyType::Unknown: break;
  }
  return "key";
}
