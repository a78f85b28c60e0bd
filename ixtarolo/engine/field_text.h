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
inline constexpr std::string_view kFillerName = "X";

// Copies a typed text up to its NUL, cut to 259 bytes as the dialog field would hold it.
FieldText MakeFieldText(const char* source);

// Copies a text of at most 259 bytes.
FieldText CopyFieldText(std::string_view text);

inline std::string_view View(const FieldText& text) {
  return std::string_view(text.text, static_cast<size_t>(text.length));
}

// The byte at a position, or 0 past the end.
inline char CharAt(std::string_view text, int index) {
  return static_cast<size_t>(index) < text.size() ? text[static_cast<size_t>(index)] : '\0';
}

// A key holds only capitals in its letter places; anything else (no letter, a space) is X.
inline char KeyLetterOrX(char c) {
  return (c >= 'A' && c <= 'Z') ? c : 'X';
}
