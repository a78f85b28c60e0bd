#include "ixtarolo/cli/encoding.h"

#include <cstring>

#include "ixtarolo/cli/byte_words.h"

namespace {

// Unicode of the bytes 0x80 to 0x9F; 0 where Windows-1252 leaves the byte undefined.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The byte for a code point, or -1.
int Cp1252Byte(uint32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
    return static_cast<int>(code);
  }
  for (int i = 0; i < 32; ++i) {
    if (kCp1252High[i] != 0 && kCp1252High[i] == code) {
      return 0x80 + i;
    }
  }
  return -1;
}

uint32_t Cp1252Code(unsigned char byte) {
  return (byte >= 0x80 && byte < 0xA0) ? kCp1252High[byte - 0x80] : byte;
}

void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is not valid
// (overlong forms, surrogates and values past U+10FFFF included).
size_t DecodeUtf8(std::string_view text, size_t i, uint32_t& code) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  size_t length;
  uint32_t minimum;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, minimum = 0x80, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, minimum = 0x800, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, minimum = 0x10000, code = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) {
    return 0;
  }
  for (size_t k = 1; k < length; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) {
      return 0;
    }
    code = code << 6 | (next & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return 0;
  }
  return length;
}

// Names are mostly ASCII and Latin-1 letters, which UTF-8 writes in one or two bytes: those
// are converted here without counting characters. False at anything else (out then holds
// nothing of use), which the full conversion then takes, with its position for a message.
bool ConvertLatinUtf8(std::string_view text, char* out, size_t& written) {
  const char* in = text.data();
  const char* end = in + text.size();
  char* to = out;
  while (in < end) {
    if (end - in >= 8) {
      // The ASCII bytes before the first other one go out in one store; out has room for
      // the whole word, as it has for all of text.
      const uint64_t word = LoadWord(in);
      if (ZeroBytes(word) != 0) return false;
      std::memcpy(to, &word, 8);
      const uint64_t others = word & kHighBits;
      const size_t ascii = others == 0 ? 8 : LowestByte(others);
      in += ascii;
      to += ascii;
      if (ascii == 8) continue;
    } else if (static_cast<unsigned char>(*in) - 1u < 0x7Fu) {
      // Fewer than eight bytes are left: their ASCII run goes in a loop of its own.
      do {
        *to++ = *in++;
      } while (in < end && static_cast<unsigned char>(*in) - 1u < 0x7Fu);
      continue;
    }
    if (end - in < 2) return false;
    const int latin =
        LatinUtf8Byte(static_cast<unsigned char>(in[0]), static_cast<unsigned char>(in[1]));
    if (latin < 0) return false;
    *to++ = static_cast<char>(latin);
    in += 2;
  }
  written = static_cast<size_t>(to - out);
  return true;
}

}  // namespace

ConversionResult ToCp1252(std::string_view text, TextEncoding encoding, std::string& out) {
  // A character never takes fewer bytes in the input than its one byte of output.
  out.resize(text.size());
  size_t written = 0;
  const ConversionResult result = ToCp1252(text, encoding, &out[0], out.size(), written);
  out.resize(written);
  return result;
}

ConversionResult ToCp1252(std::string_view text, TextEncoding encoding, char* out,
                          size_t capacity, size_t& written) {
  if (encoding == TextEncoding::Utf8 && text.size() <= capacity &&
      ConvertLatinUtf8(text, out, written)) {
    return {ConversionError::None, 0};
  }
  written = 0;
  size_t position = 0;
  for (size_t i = 0; i < text.size();) {
    ++position;
    uint32_t code;
    size_t length = 1;
    if (encoding == TextEncoding::Cp1252) {
      code = Cp1252Code(static_cast<unsigned char>(text[i]));
      if (code == 0 && text[i] != '\0') {
        return {ConversionError::NotInCp1252, position};
      }
    } else {
      length = DecodeUtf8(text, i, code);
      if (length == 0) {
        return {ConversionError::InvalidUtf8, position};
      }
    }
    if (code == 0) {
      return {ConversionError::NulCharacter, position};
    }
    const int byte = Cp1252Byte(code);
    if (byte < 0) {
      return {ConversionError::NotInCp1252, position};
    }
    if (written < capacity) {
      out[written++] = static_cast<char>(byte);
    }
    i += length;
  }
  return {ConversionError::None, 0};
}

bool DecideTextEncoding(std::string_view bytes, TextEncoding& encoding) {
  size_t i = 0;
  // Eight ASCII bytes at a time: most files are ASCII for long stretches.
  while (i + 8 <= bytes.size() && (LoadWord(bytes.data() + i) & kHighBits) == 0) i += 8;
  for (; i < bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) continue;
    uint32_t code = 0;
    encoding = DecodeUtf8(bytes, i, code) > 1 ? TextEncoding::Utf8 : TextEncoding::Cp1252;
    return true;
  }
  return false;
}

bool LooksLikeUtf8Letters(std::string_view text) {
  bool letter = false;
  for (size_t i = 0; i < text.size();) {
    // Only bytes above 127 can decide; most names have few or none.
    if (i + 8 <= text.size() && (LoadWord(text.data() + i) & kHighBits) == 0) {
      i += 8;
      continue;
    }
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    uint32_t code = 0;
    const size_t length = DecodeUtf8(text, i, code);
    if (length < 2) return false;
    letter = letter || (code >= 0xC0 && code <= 0xFF && code != 0xD7 && code != 0xF7);
    i += length;
  }
  return letter;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  for (char c : text) {
    const uint32_t code = Cp1252Code(static_cast<unsigned char>(c));
    // Undefined bytes never pass ToCp1252; show them as the replacement character.
    AppendUtf8(out, code == 0 && c != '\0' ? 0xFFFD : code);
  }
  return out;
}

std::string Utf16ToUtf8(const uint16_t* text, size_t length) {
  std::string out;
  for (size_t i = 0; i < length; ++i) {
    uint32_t code = text[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    AppendUtf8(out, code);
  }
  return out;
}

const char* ConversionErrorText(ConversionError error) {
  switch (error) {
    case ConversionError::InvalidUtf8: return "is not valid UTF-8";
    case ConversionError::NotInCp1252: return "has a character outside Windows-1252";
    case ConversionError::NulCharacter: return "has a NUL character";
    case ConversionError::None: break;
  }
  return "is fine";
}
