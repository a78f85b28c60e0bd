#pragma once

// Checks a key someone was given: its length, alphabet, date and check character.
#include <string>
#include <string_view>
#include <vector>

enum class KeyType { Unknown, PersonRfc, CompanyRfc, Curp };

struct KeyVerdict {
  KeyType type;
  std::vector<std::string> problems;  // empty when the key is valid
};

// The key in Windows-1252 bytes; small letters count as capitals.
KeyVerdict ValidateKey(std::string_view key);

const char* KeyTypeText(KeyType type);
