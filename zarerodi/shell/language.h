// Which language the screen saver speaks, from the input locale's language identifier.
#pragma once

#include <cstdint>

// True for the twenty Spanish sublanguages 0x040A to 0x500A; the neutral 0x000A and
// sublanguage 21 and above are not taken as Spanish.
bool IsSpanishLanguage(uint16_t languageId);
