#pragma once

// The RFC's homoclave and check character, shared by persons and legal entities.
#include <cstdint>

#include "ixtarolo/engine/stem.h"

// Codes of A to Z; every other character is worth 00.
inline constexpr uint8_t HomoclaveValueTable[26] = {
    11, 12, 13, 14, 15, 16, 17, 18, 19,  // A-I
    21, 22, 23, 24, 25, 26, 27, 28, 29,  // J-R
    32, 33, 34, 35, 36, 37, 38, 39,      // S-Z
};

inline constexpr char HomoclaveAlphabet[] = "123456789ABCDEFGHIJKLMNPQRSTUVWXYZ";

// A character's value is its position; characters not listed are worth 0.
inline constexpr char CheckCharacterTable[] = "0123456789ABCDEFGHIJKLMN\xD1OPQRSTUVWXYZ-";

struct CheckValueMap {
  uint8_t value[256];
};

constexpr CheckValueMap BuildCheckValueMap(const char* table) {
  CheckValueMap map{};
  for (int i = 0; table[i] != '\0'; ++i) {
    map.value[static_cast<unsigned char>(table[i])] = static_cast<uint8_t>(i);
  }
  return map;
}

inline constexpr CheckValueMap kCheckValues = BuildCheckValueMap(CheckCharacterTable);

// Value of a character in CheckCharacterTable.
inline int CheckCharacterValue(char c) {
  return kCheckValues.value[static_cast<unsigned char>(c)];
}

// The RFC check character's values as the issuing office publishes them: "&" 24, the blank
// 37, the enye 38. Keys this engine computes hold none of the three and give the same check
// character with either table; issued keys may hold them.
inline constexpr char IssuedCheckCharacterTable[] = "0123456789ABCDEFGHIJKLMN&OPQRSTUVWXYZ \xD1";

// The leading hyphen of a legal entity's key stands where an issued key has its blank.
constexpr CheckValueMap BuildIssuedCheckValueMap() {
  CheckValueMap map = BuildCheckValueMap(IssuedCheckCharacterTable);
  map.value[static_cast<unsigned char>('-')] = map.value[static_cast<unsigned char>(' ')];
  return map;
}

inline constexpr CheckValueMap kIssuedCheckValues = BuildIssuedCheckValueMap();

// Value of a character in IssuedCheckCharacterTable, the hyphen counted as the blank.
inline int IssuedCheckCharacterValue(char c) {
  return kIssuedCheckValues.value[static_cast<unsigned char>(c)];
}

// Three normalised name parts and two spaces.
constexpr int kFullNameSize = 3 * kMaxFieldLength + 2 + 1;

struct FullNameText {
  int length;
  char text[kFullNameSize];
};

FullNameText JoinFullName(const FieldText& paternal, const FieldText& maternal,
                          const FieldText& given);

struct RfcTrace {
  int pairSum;
  int keptSum;  // pair sum modulo 1000
  int quotient, remainder;
  int checkSum;
  int checkRemainder;  // check sum modulo 11
};

// The sum of the products of each digit pair of the text's digit string.
int HomoclavePairSum(std::string_view text);

// The same as the rules read it: the digit string written out, then each pair of neighbouring
// digits times its second digit. The plain form the one above is tested against.
int HomoclavePairSumPlainly(std::string_view text);

// Writes the stem, the homoclave from the pair sum, the check character and a NUL.
void CompleteRfcFromSum(const char* stem, int sum, char* rfc, RfcTrace* trace = nullptr);

// Writes the stem, the homoclave from text, the check character and a NUL: 13 characters.
void CompleteRfc(const char* stem, const char* text, int textLength, char* rfc,
                 RfcTrace* trace = nullptr);

// The check character of the first twelve characters of an RFC.
char RfcCheckCharacter(const char* first12, int* checkSum = nullptr);

// The same with the issued values, for keys an office issued: the twelve characters of a
// legal entity's key start with its hyphen or blank.
char IssuedRfcCheckCharacter(const char* first12);

struct PersonRfcTrace {
  StemTrace stem;
  FullNameText fullName;  // the homoclave text: the normalised parts, no particle removed
  RfcTrace homoclave;
};

// Writes a person's RFC, 13 characters and a NUL.
void BuildPersonRfc(const PreparedPerson& person, char* rfc, PersonRfcTrace* trace = nullptr);

// The same from its stem, already built: the homoclave, the check character and a NUL; the
// trace's stem is left as it is.
void CompletePersonRfc(const PreparedPerson& person, const char* stem, char* rfc,
                       PersonRfcTrace* trace = nullptr);
