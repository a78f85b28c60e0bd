#pragma once

#include <string>
#include <string_view>

// A case name for GoogleTest: letters and digits kept, everything else an underscore.
inline std::string CaseName(std::string_view label) {
  std::string name;
  for (char c : label) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    name += keep ? c : '_';
  }
  return name;
}
