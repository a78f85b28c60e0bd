/*
 * Splits the identifier in two: 0x0C0A is primary 0x0A, sublanguage 3, so Spanish.
 */
#include "zarerodi/shell/language.h"

bool IsSpanishLanguage(uint16_t languageId) {
  const unsigned primary = languageId & 0x3FFu;
  const unsigned sublanguage = languageId >> 10;
  return primary == 0x0Au && sublanguage >= 1 && sublanguage <= 20;
}
