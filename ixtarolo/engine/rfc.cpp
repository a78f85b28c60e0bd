#include "ixtarolo/engine/rfc.h"

#include <cstring>

namespace {

struct CheckValueMap {
  uint8_t value[256];
};

constexpr CheckValueMap BuildCheckValueMap() {
  CheckValueMap map{};
  for (int i = 0; CheckCharacterTable[i] != '\0'; ++i) {
    map.value[static_cast<unsigned char>(CheckCharacterTable[i])] = static_cast<uint8_t>(i);
  }
  return map;
}

constexpr CheckValueMap kCheckValues = BuildCheckValueMap();

constexpr int kHomoclaveBase = 34;

void Append(FullNameText& full, const FieldText& part) {
  std::memcpy(full.text + full.length, part.text, part.length);
  full.length += part.length;
}

}  // namespace

int CheckCharacterValue(char c) {
  return kCheckValues.value[static_cast<unsigned char>(c)];
}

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
  const int remainder = sum % 11;
  if (remainder == 0) return '0';
  if (remainder == 1) return 'A';  // 11 - 1 = 10
  return static_cast<char>('0' + 11 - remainder);
}

void CompleteRfc(const char* stem, const char* text, int textLength, char* rfc, RfcTrace* trace) {
  // The digit string is a leading 0 and two digits per character; each digit is paired with
  // the one before it, so only the previous digit needs keeping.
  int sum = 0;
  int previous = 0;
  for (int i = 0; i < textLength; ++i) {
    const unsigned letter = static_cast<unsigned char>(text[i]) - 'A';
    const int code = letter < 26 ? HomoclaveValueTable[letter] : 0;
    const int tens = code / 10;
    const int units = code % 10;
    sum += (10 * previous + tens) * tens + (10 * tens + units) * units;
    previous = units;
  }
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

FullNameText PersonFullName(const PersonRequest& request) {
  return JoinFullName(NormaliseTidied(request.paternalSurname, DropEnye),
                      NormaliseTidied(request.maternalSurname, DropEnye),
                      NormaliseTidied(request.givenNames, DropEnye));
}

void ComputePersonRfc(const PersonRequest& request, char* rfc) {
  // The stem's prepared names are the full-name parts with their particle removed: each
  // name is normalised once for both.
  const FieldText paternal = NormaliseTidied(request.paternalSurname, DropEnye);
  const FieldText maternal = NormaliseTidied(request.maternalSurname, DropEnye);
  const FieldText given = NormaliseTidied(request.givenNames, DropEnye);
  char stem[kStemLength + 1];
  BuildStemFromPrepared(StripLeadingPhrase(paternal, ParticleTable),
                        StripLeadingPhrase(maternal, ParticleTable),
                        StripLeadingPhrase(given, ParticleTable), request.birthYear,
                        request.birthMonth, request.birthDay, KeyKind::Rfc, stem);
  const FullNameText full = JoinFullName(paternal, maternal, given);
  CompleteRfc(stem, full.text, full.length, rfc);
}
