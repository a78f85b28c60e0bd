#pragma once

// Text conversions at the tool's edges: the engine reads Windows-1252 bytes, people type
// UTF-8 (or UTF-16 on the Windows command line), and some files are already Windows-1252.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class TextEncoding { Utf8, Cp1252 };

enum class ConversionError {
  None,
  InvalidUtf8,   // bytes that are no UTF-8 sequence
  NotInCp1252,   // a character Windows-1252 has no byte for
  NulCharacter,  // would end the engine's text early
};

struct ConversionResult {
  ConversionError error;
  size_t position;  // 1-based character position of the first bad character
};

// Replaces out with the Windows-1252 bytes of text.
ConversionResult ToCp1252(std::string_view text, TextEncoding encoding, std::string& out);

// The same into a buffer: the first capacity bytes are kept, the rest still checked; written
// receives the count kept.
ConversionResult ToCp1252(std::string_view text, TextEncoding encoding, char* out,
                          size_t capacity, size_t& written);

std::string Cp1252ToUtf8(std::string_view text);

// Unpaired surrogates become U+FFFD, which Windows-1252 then refuses with a clear message.
std::string Utf16ToUtf8(const uint16_t* text, size_t length);

// A short English reason, for messages.
const char* ConversionErrorText(ConversionError error);
