// Any bytes through every conversion at the tool's edges: Windows-1252 and UTF-8 into the
// engine's bytes, back to UTF-8, and UTF-16 from the Windows command line. Each result is
// checked against a UTF-8 reader written here from the Unicode table of well-formed
// sequences, and every conversion that has an inverse must give the bytes back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ixtarolo/cli/encoding.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// The length of the well-formed UTF-8 sequence at text[i] with its code point, or 0.
size_t ReadWellFormed(std::string_view text, size_t i, uint32_t& code) {
  struct Row {
    unsigned char leadLow, leadHigh, secondLow, secondHigh;
    size_t length;
  };
  // Unicode's table of well-formed byte sequences; later bytes are always 80..BF.
  constexpr Row kRows[] = {
      {0x00, 0x7F, 0, 0, 1},       {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
      {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
      {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
  };
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
  for (const Row& row : kRows) {
    if (byte(0) < row.leadLow || byte(0) > row.leadHigh) continue;
    if (i + row.length > text.size()) return 0;
    if (row.length > 1 && (byte(1) < row.secondLow || byte(1) > row.secondHigh)) return 0;
    for (size_t k = 2; k < row.length; ++k) {
      if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
    }
    const unsigned char leadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    code = byte(0) & leadBits[row.length];
    for (size_t k = 1; k < row.length; ++k) code = code << 6 | (byte(k) & 0x3F);
    return row.length;
  }
  return 0;
}

// The code points of well-formed UTF-8 text; false when it is not well formed.
bool ReadCodePoints(std::string_view text, std::vector<uint32_t>& codes) {
  codes.clear();
  for (size_t i = 0; i < text.size();) {
    uint32_t code;
    const size_t length = ReadWellFormed(text, i, code);
    if (length == 0) return false;
    codes.push_back(code);
    i += length;
  }
  return true;
}

// The five bytes Windows-1252 leaves undefined.
bool IsUndefinedCp1252(unsigned char byte) {
  return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// The byte whose UTF-8 form is `character`, from the conversion the other way; -1 when
// Windows-1252 has none.
int Cp1252ByteOf(std::string_view character) {
  static const std::vector<std::string> kForms = [] {
    std::vector<std::string> forms(256);
    for (int b = 1; b < 256; ++b) {
      if (!IsUndefinedCp1252(static_cast<unsigned char>(b))) {
        forms[b] = Cp1252ToUtf8(std::string(1, static_cast<char>(b)));
      }
    }
    return forms;
  }();
  for (int b = 1; b < 256; ++b) {
    if (!kForms[b].empty() && kForms[b] == character) return b;
  }
  return -1;
}

// Both forms of ToCp1252 must agree; the buffer form keeps the first `capacity` bytes.
ConversionResult Convert(std::string_view text, TextEncoding encoding, size_t capacity,
                         std::string& out) {
  const ConversionResult result = ToCp1252(text, encoding, out);
  std::vector<char> buffer(capacity + 1, '\x5A');
  size_t written = 99;
  const ConversionResult again = ToCp1252(text, encoding, buffer.data(), capacity, written);
  Check(again.error == result.error && again.position == result.position);
  Check(written == (out.size() < capacity ? out.size() : capacity));
  Check(std::string_view(buffer.data(), written) == std::string_view(out).substr(0, written));
  Check(buffer[capacity] == '\x5A');  // nothing past the capacity
  Check((result.error == ConversionError::None) == (result.position == 0));
  Check(ConversionErrorText(result.error) != nullptr);
  return result;
}

void CheckCp1252Input(std::string_view text, size_t capacity) {
  std::string out;
  const ConversionResult result = Convert(text, TextEncoding::Cp1252, capacity, out);
  // Every byte is one character: the first NUL or undefined byte stops the conversion there.
  size_t bad = 0;
  while (bad < text.size() && text[bad] != '\0' &&
         !IsUndefinedCp1252(static_cast<unsigned char>(text[bad]))) {
    ++bad;
  }
  Check(out == text.substr(0, bad));
  if (bad == text.size()) {
    Check(result.error == ConversionError::None);
  } else {
    Check(result.position == bad + 1);
    Check(result.error == (text[bad] == '\0' ? ConversionError::NulCharacter
                                             : ConversionError::NotInCp1252));
  }

  // Into UTF-8: always well formed, one character per byte, and back to the same bytes.
  const std::string utf8 = Cp1252ToUtf8(text);
  std::vector<uint32_t> codes;
  Check(ReadCodePoints(utf8, codes));
  Check(codes.size() == text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (IsUndefinedCp1252(byte)) Check(codes[i] == 0xFFFD);
    else if (byte < 0x80 || byte >= 0xA0) Check(codes[i] == byte);  // Latin-1 places
    else Check(codes[i] > 0xFF);
  }
  if (result.error == ConversionError::None) {
    std::string back;
    Check(Convert(utf8, TextEncoding::Utf8, capacity, back).error == ConversionError::None);
    Check(back == text);
  }
}

void CheckUtf8Input(std::string_view text, size_t capacity) {
  std::string out;
  const ConversionResult result = Convert(text, TextEncoding::Utf8, capacity, out);
  // What the reader here expects, character by character.
  ConversionError expected = ConversionError::None;
  size_t position = 0;
  size_t at = 0;
  std::string kept;
  while (at < text.size()) {
    ++position;
    uint32_t code;
    const size_t length = ReadWellFormed(text, at, code);
    if (length == 0) {
      expected = ConversionError::InvalidUtf8;
      break;
    }
    if (code == 0) {
      expected = ConversionError::NulCharacter;
      break;
    }
    // The character has a Windows-1252 byte when that byte reads back as the same character.
    const int byte = Cp1252ByteOf(text.substr(at, length));
    if (byte < 0) {
      expected = ConversionError::NotInCp1252;
      break;
    }
    kept += static_cast<char>(byte);
    at += length;
  }
  Check(result.error == expected);
  Check(result.position == (expected == ConversionError::None ? 0 : position));
  Check(out == kept);
  // Back to UTF-8: the text up to the first character that could not be converted.
  Check(Cp1252ToUtf8(out) == text.substr(0, at));
}

void CheckUtf16Input(std::string_view bytes) {
  std::vector<uint16_t> units;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    units.push_back(static_cast<uint16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  // The code points the units stand for: pairs joined, lone surrogates replaced.
  std::vector<uint32_t> expected;
  for (size_t i = 0; i < units.size(); ++i) {
    const uint32_t unit = units[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool nextLow = i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
    if (high && nextLow) {
      expected.push_back(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      expected.push_back(unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit);
    }
  }
  const std::string utf8 = Utf16ToUtf8(units.data(), units.size());
  std::vector<uint32_t> codes;
  Check(ReadCodePoints(utf8, codes));
  Check(codes == expected);
  std::string out;
  Check(ToCp1252(utf8, TextEncoding::Utf8, out).error != ConversionError::InvalidUtf8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte sets the buffer capacity, to cut conversions short at any place.
  const size_t capacity = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  CheckCp1252Input(text, capacity);
  CheckUtf8Input(text, capacity);
  // Bytes that decide on UTF-8 hold a valid sequence where they decide; bytes that read as
  // UTF-8 letters are valid UTF-8 throughout.
  TextEncoding decided = TextEncoding::Cp1252;
  bool high = false;
  for (char c : text) high = high || static_cast<unsigned char>(c) >= 0x80;
  if (DecideTextEncoding(text, decided) != high) std::abort();
  if (LooksLikeUtf8Letters(text)) {
    std::string bytes;
    if (ToCp1252(text, TextEncoding::Utf8, bytes).error == ConversionError::InvalidUtf8) {
      std::abort();
    }
  }
  CheckUtf16Input(text);
  return 0;
}
