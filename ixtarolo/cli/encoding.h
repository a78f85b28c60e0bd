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

// How an input of either encoding is read when no encoding is given: while its bytes are
// ASCII both read alike; the first byte above 127 decides for the whole input, UTF-8 when a
// valid UTF-8 sequence starts there and Windows-1252 otherwise. Returns false, with nothing
// decided, while bytes holds only ASCII.
bool DecideTextEncoding(std::string_view bytes, TextEncoding& encoding);

// True when text, read as Windows-1252, is really UTF-8: every byte above 127 is part of a
// valid UTF-8 sequence and one of them is a letter of Latin-1 ("\xC3\xA9", which Windows-1252
// shows as two characters, is an e with an acute accent).
bool LooksLikeUtf8Letters(std::string_view text);

// The Windows-1252 byte of a two-byte UTF-8 character of Latin-1 (C2 A0 to C3 BF: U+00A0 to
// U+00FF, which Windows-1252 keeps in the same places), or -1 for any other pair of bytes.
constexpr int LatinUtf8Byte(unsigned char lead, unsigned char next) {
  if (lead == 0xC3 && (next & 0xC0) == 0x80) return 0xC0 | (next & 0x3F);
  if (lead == 0xC2 && next >= 0xA0 && next <= 0xBF) return next;
  return -1;
}

// A short English reason, for messages.
const char* ConversionErrorText(ConversionError error);
