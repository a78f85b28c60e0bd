#pragma once

// A person's name read for the keys: converted into its request field and prepared as the
// engine reads it, in one pass for the names most files hold.
#include <string_view>

#include "ixtarolo/cli/encoding.h"
#include "ixtarolo/engine/names.h"

// ToCp1252 of text into field (kFieldSize bytes, then ending in a NUL), then PreparePersonName
// of field into name, in one pass: ASCII eight bytes at a time, the Latin-1 letters (UTF-8
// C2 A0 to C3 BF, Windows-1252 A0 to FF) a character at a time. For names of those within
// 259 bytes, and, read as Windows-1252, not UTF-8 letters; false, with field and name of no
// use, for any other text, which then takes the two steps.
bool ReadLatinName(std::string_view text, TextEncoding encoding, char* field, PersonName& name);
