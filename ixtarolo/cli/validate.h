#pragma once

// Checks a key someone was given, with the engine's rules, and words each problem.
#include <string>
#include <string_view>
#include <vector>

#include "ixtarolo/engine/key_check.h"

struct KeyVerdict {
  KeyType type;
  std::vector<std::string> problems;  // empty when the key is valid
};

// The key in Windows-1252 bytes; small letters count as capitals.
KeyVerdict ValidateKey(std::string_view key);

const char* KeyTypeText(KeyType type);
