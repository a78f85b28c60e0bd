#pragma once

// The engine's working text: the bytes of one 260-byte field and their count.
#include <string_view>

#include "ixtarolo/engine/identifiers.h"

constexpr int kMaxFieldLength = kFieldSize - 1;

struct FieldText {
  int length;
  char text[kFieldSize];
};

// The CURP reads a missing surname as this one-letter name.
inline constexpr FieldText kFillerName = {1, {'X'}};

// Copies a typed text up to its NUL, cut to 259 bytes as the dialog field would hold it.
FieldText MakeFieldText(const char* source);

inline std::string_view View(const FieldText& text) {
  return std::string_view(text.text, static_cast<size_t>(text.length));
}

// The byte at a position, or 0 past the end.
inline char CharAt(const FieldText& text, int index) {
  return index < text.length ? text.text[index] : '\0';
}

// A key holds only capitals in its letter places; anything else (no letter, a space) is X.
inline char KeyLetterOrX(char c) {
  return (c >= 'A' && c <= 'Z') ? c : 'X';
}
