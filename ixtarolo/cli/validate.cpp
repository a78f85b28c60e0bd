#include "ixtarolo/cli/validate.h"

#include "ixtarolo/engine/calendar.h"
#include "ixtarolo/engine/curp.h"
#include "ixtarolo/engine/rfc.h"

namespace {

constexpr char kEnye = '\xD1';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

// RFC name letters: offices also write the enye and the ampersand.
bool IsRfcLetter(char c) { return IsCapital(c) || c == kEnye || c == '&'; }

bool IsHomoclaveCharacter(char c) {
  for (const char* p = HomoclaveAlphabet; *p != '\0'; ++p) {
    if (*p == c) return true;
  }
  return false;
}

bool IsCurpConsonant(char c) {
  return IsCapital(c) && c != 'A' && c != 'E' && c != 'I' && c != 'O' && c != 'U';
}

std::string Upper(std::string_view key) {
  std::string upper(key);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '\xF1') c = kEnye;
  }
  return upper;
}

std::string Position(size_t index) {
  return "character " + std::to_string(index + 1);
}

int TwoDigits(std::string_view text, size_t at) {
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// YYMMDD with an unknown century: valid when the day exists in either century.
bool IsKeyDate(std::string_view digits, int century) {
  const int yy = TwoDigits(digits, 0);
  const int month = TwoDigits(digits, 2);
  const int day = TwoDigits(digits, 4);
  if (century != 0) return IsCalendarDate(century + yy, month, day);
  return IsCalendarDate(1900 + yy, month, day) || IsCalendarDate(2000 + yy, month, day);
}

bool CheckDigits(std::string_view key, size_t from, size_t count, KeyVerdict& verdict) {
  bool ok = true;
  for (size_t i = from; i < from + count; ++i) {
    if (!IsDigit(key[i])) {
      verdict.problems.push_back(Position(i) + " must be a digit of the date");
      ok = false;
    }
  }
  return ok;
}

// rfc is 13 characters: a person's, or a legal entity's with its leading hyphen.
void ValidateRfc(const std::string& rfc, KeyVerdict& verdict) {
  const size_t firstLetter = verdict.type == KeyType::CompanyRfc ? 1 : 0;
  bool shapeOk = true;
  for (size_t i = firstLetter; i < 4; ++i) {
    if (!IsRfcLetter(rfc[i])) {
      verdict.problems.push_back(Position(i) + " must be a letter of the name");
      shapeOk = false;
    }
  }
  const bool dateDigits = CheckDigits(rfc, 4, 6, verdict);
  shapeOk = shapeOk && dateDigits;
  for (size_t i = 10; i < 12; ++i) {
    if (!IsHomoclaveCharacter(rfc[i])) {
      verdict.problems.push_back(Position(i) + " must be a homoclave character (1-9, A-Z "
                                               "without O)");
      shapeOk = false;
    }
  }
  if (!IsDigit(rfc[12]) && rfc[12] != 'A') {
    verdict.problems.push_back(Position(12) + " must be a check character (0-9 or A)");
    shapeOk = false;
  }
  if (dateDigits && !IsKeyDate(std::string_view(rfc).substr(4, 6), 0)) {
    verdict.problems.push_back("the date " + rfc.substr(4, 6) + " (YYMMDD) is not a day of the "
                                                                 "calendar");
  }
  if (shapeOk) {
    const char expected = RfcCheckCharacter(rfc.data());
    if (expected != rfc[12]) {
      verdict.problems.push_back(std::string("the check character is ") + rfc[12] +
                                 ", the other characters give " + expected);
    }
  }
}

void ValidateCurp(const std::string& curp, KeyVerdict& verdict) {
  bool shapeOk = true;
  for (size_t i = 0; i < 4; ++i) {
    if (!IsCapital(curp[i])) {
      verdict.problems.push_back(Position(i) + " must be a letter of the name");
      shapeOk = false;
    }
  }
  const bool dateDigits = CheckDigits(curp, 4, 6, verdict);
  shapeOk = shapeOk && dateDigits;
  if (curp[10] != 'H' && curp[10] != 'M') {
    verdict.problems.push_back(Position(10) + " must be the sex, H or M");
    shapeOk = false;
  }
  bool stateFound = false;
  for (const StateRow& row : StateTable) {
    stateFound = stateFound || curp.compare(11, 2, row.code) == 0;
  }
  if (!stateFound) {
    verdict.problems.push_back("characters 12 and 13 must be a state code");
    shapeOk = false;
  }
  for (size_t i = 13; i < 16; ++i) {
    if (!IsCurpConsonant(curp[i])) {
      verdict.problems.push_back(Position(i) + " must be a consonant of the name");
      shapeOk = false;
    }
  }
  const bool centuryOk = IsDigit(curp[16]) || IsCapital(curp[16]);
  if (!centuryOk) {
    verdict.problems.push_back(Position(16) + " must be a digit (born up to 1999) or a letter "
                                              "(from 2000)");
    shapeOk = false;
  }
  if (!IsDigit(curp[17])) {
    verdict.problems.push_back(Position(17) + " must be the check digit");
    shapeOk = false;
  }
  if (dateDigits && centuryOk &&
      !IsKeyDate(std::string_view(curp).substr(4, 6), IsDigit(curp[16]) ? 1900 : 2000)) {
    verdict.problems.push_back("the date " + curp.substr(4, 6) + " (YYMMDD) is not a day of the "
                                                                  "calendar");
  }
  if (shapeOk) {
    char expected[kFieldSize];
    curp.copy(expected, kCurpBodyLength);
    AppendCurpCheckDigit(expected);
    if (expected[17] != curp[17]) {
      verdict.problems.push_back(std::string("the check digit is ") + curp[17] +
                                 ", the other characters give " + expected[17]);
    }
  }
}

}  // namespace

KeyVerdict ValidateKey(std::string_view key) {
  std::string upper = Upper(key);
  KeyVerdict verdict{KeyType::Unknown, {}};
  if (upper.size() == 12) {
    // Offices write a legal entity's RFC without the engine's leading hyphen.
    upper.insert(upper.begin(), '-');
    verdict.type = KeyType::CompanyRfc;
  } else if (upper.size() == 13) {
    verdict.type = upper[0] == '-' ? KeyType::CompanyRfc : KeyType::PersonRfc;
  } else if (upper.size() == 18) {
    verdict.type = KeyType::Curp;
  } else {
    verdict.problems.push_back("has " + std::to_string(key.size()) +
                               " characters: an RFC has 13 (12 for a legal entity), a CURP 18");
    return verdict;
  }
  if (verdict.type == KeyType::Curp) {
    ValidateCurp(upper, verdict);
  } else {
    ValidateRfc(upper, verdict);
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
