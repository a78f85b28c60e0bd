#include "ixtarolo/engine/rfc.h"

#include <cstring>
#include <string>

namespace {

// Per byte, the two digits of its code and the pair the second digit makes with the first,
// so that the walk over the digit string needs one product per character.
struct DigitCode {
  uint8_t tens, units;
  uint16_t innerPair;  // (10 x tens + units) x units
};

struct DigitCodeMap {
  DigitCode code[256];
};

constexpr DigitCodeMap BuildDigitCodeMap() {
  DigitCodeMap map{};
  for (int letter = 0; letter < 26; ++letter) {
    const int code = HomoclaveValueTable[letter];
    const int tens = code / 10;
    const int units = code % 10;
    map.code['A' + letter] = DigitCode{static_cast<uint8_t>(tens), static_cast<uint8_t>(units),
                                       static_cast<uint16_t>(code * units)};
  }
  return map;
}

constexpr DigitCodeMap kDigitCodes = BuildDigitCodeMap();

// Per units digit of the character before and byte: what the byte adds to the pair sum, and
// where the next byte's row starts, so that the walk takes one lookup a character.
struct PairStep {
  uint16_t share;    // (10 x previous + tens) x tens + inner pair
  uint16_t nextRow;  // the byte's units digit x 256
};

struct PairStepMap {
  PairStep step[10 * 256];
};

constexpr PairStepMap BuildPairStepMap() {
  PairStepMap map{};
  for (int previous = 0; previous < 10; ++previous) {
    for (int byte = 0; byte < 256; ++byte) {
      const DigitCode& code = kDigitCodes.code[byte];
      map.step[previous * 256 + byte] =
          PairStep{static_cast<uint16_t>((10 * previous + code.tens) * code.tens + code.innerPair),
                   static_cast<uint16_t>(code.units * 256)};
    }
  }
  return map;
}

constexpr PairStepMap kPairSteps = BuildPairStepMap();

constexpr int kHomoclaveBase = 34;

char CheckCharacterOfSum(int sum) {
  const int remainder = sum % 11;
  if (remainder == 0) return '0';
  if (remainder == 1) return 'A';  // 11 - 1 = 10
  return static_cast<char>('0' + 11 - remainder);
}

void Append(FullNameText& full, const FieldText& part) {
  std::memcpy(full.text + full.length, part.text, part.length);
  full.length += part.length;
}

}  // namespace

FullNameText JoinFullName(const FieldText& paternal, const FieldText& maternal,
                          const FieldText& given) {
  FullNameText full;
  full.length = 0;
  if (paternal.length > 0) {
    Append(full, paternal);
    full.text[full.length++] = ' ';
  }
  if (maternal.length > 0) {
    Append(full, maternal);
    full.text[full.length++] = ' ';
  }
  Append(full, given);
  full.text[full.length] = '\0';
  return full;
}

char RfcCheckCharacter(const char* first12, int* checkSum) {
  int sum = 0;
  for (int i = 0; i < 12; ++i) {
    sum += CheckCharacterValue(first12[i]) * (13 - i);
  }
  if (checkSum != nullptr) {
    *checkSum = sum;
  }
  return CheckCharacterOfSum(sum);
}

char IssuedRfcCheckCharacter(const char* first12) {
  int sum = 0;
  for (int i = 0; i < 12; ++i) {
    sum += IssuedCheckCharacterValue(first12[i]) * (13 - i);
  }
  return CheckCharacterOfSum(sum);
}

int HomoclavePairSum(std::string_view text) {
  // The digit string is a leading 0 and two digits per character; each digit is paired with
  // the one before it, so only the previous digit needs keeping, as the row of the next step.
  // That row is the byte's whatever the row before, so it is read from the first row: each
  // lookup then waits for no other.
  int sum = 0;
  unsigned row = 0;
  for (const char c : text) {
    const unsigned byte = static_cast<unsigned char>(c);
    sum += kPairSteps.step[row + byte].share;
    row = kPairSteps.step[byte].nextRow;
  }
  return sum;
}

int HomoclavePairSumPlainly(std::string_view text) {
  std::string digits = "0";
  for (const char c : text) {
    const int code = (c >= 'A' && c <= 'Z') ? HomoclaveValueTable[c - 'A'] : 0;
    digits += static_cast<char>('0' + code / 10);
    digits += static_cast<char>('0' + code % 10);
  }
  int sum = 0;
  for (size_t i = 0; i + 1 < digits.size(); ++i) {
    const int pair = 10 * (digits[i] - '0') + (digits[i + 1] - '0');
    sum += pair * (digits[i + 1] - '0');
  }
  return sum;
}

void CompleteRfcFromSum(const char* stem, int sum, char* rfc, RfcTrace* trace) {
  const int kept = sum % 1000;
  const int quotient = kept / kHomoclaveBase;
  const int remainder = kept % kHomoclaveBase;
  std::memcpy(rfc, stem, kStemLength);
  rfc[10] = HomoclaveAlphabet[quotient];
  rfc[11] = HomoclaveAlphabet[remainder];
  int checkSum = 0;
  rfc[12] = RfcCheckCharacter(rfc, &checkSum);
  rfc[13] = '\0';
  if (trace != nullptr) {
    *trace = RfcTrace{sum, kept, quotient, remainder, checkSum, checkSum % 11};
  }
}

void CompleteRfc(const char* stem, const char* text, int textLength, char* rfc, RfcTrace* trace) {
  CompleteRfcFromSum(stem, HomoclavePairSum(std::string_view(text, static_cast<size_t>(textLength))),
                     rfc, trace);
}

void BuildPersonRfc(const PreparedPerson& person, char* rfc, PersonRfcTrace* trace) {
  char stem[kStemLength + 1];
  BuildPersonStem(person, KeyKind::Rfc, stem, trace != nullptr ? &trace->stem : nullptr);
  CompletePersonRfc(person, stem, rfc, trace);
}

void CompletePersonRfc(const PreparedPerson& person, const char* stem, char* rfc,
                       PersonRfcTrace* trace) {
  // A space is worth 00: it adds nothing and leaves 0 as the previous digit, as at the start,
  // so the full name's sum is the sum of its parts' and the joined text is needed only to show.
  const int sum = HomoclavePairSum(View(person.paternal.normalised)) +
                  HomoclavePairSum(View(person.maternal.normalised)) +
                  HomoclavePairSum(View(person.given.normalised));
  CompleteRfcFromSum(stem, sum, rfc, trace != nullptr ? &trace->homoclave : nullptr);
  if (trace != nullptr) {
    trace->fullName = JoinFullName(person.paternal.normalised, person.maternal.normalised,
                                   person.given.normalised);
  }
}
