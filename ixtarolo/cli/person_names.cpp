#include "ixtarolo/cli/person_names.h"

#include <cstring>

#include "ixtarolo/cli/byte_words.h"
#include "ixtarolo/engine/name_steps.h"

namespace {

// One character of the field, normalised as it is written.
void PutByte(char*& field, NameWriter& name, char byte) {
  *field++ = byte;
  PutNameByte(name, static_cast<unsigned char>(byte));
}

// A byte from 1 to 127.
bool IsAsciiCharacter(char byte) { return static_cast<unsigned char>(byte) - 1u < 0x7Fu; }

// A character above 127, which may be the first enye: the enye is dropped, so the state after
// it is the state at it.
void PutLatinByte(char*& field, NameWriter& name, char byte, const char*& firstEnye,
                  NameWriter& atEnye) {
  PutByte(field, name, byte);
  if (firstEnye == nullptr && (name.seen & kEnyeBit) != 0) {
    firstEnye = field - 1;
    atEnye = name;
  }
}

}  // namespace

bool ReadLatinName(std::string_view text, TextEncoding encoding, char* field, PersonName& name) {
  // Longer names are cut to the field, and the cut is the two steps' to make.
  if (text.size() > static_cast<size_t>(kMaxFieldLength)) return false;
  NameWriter writer = StartName(name.normalised.text, EnyeRule::DropEnye, true);
  const char* in = text.data();
  const char* end = in + text.size();
  char* to = field;
  bool high = false;
  // Up to the first enye the name with the enye as X is the same as with it dropped: where
  // that form parts from this one, and this one's state there.
  const char* firstEnye = nullptr;
  NameWriter atEnye = writer;
  while (in < end) {
    if (end - in >= 8) {
      const uint64_t word = LoadWord(in);
      const uint64_t others = (word & kHighBits) | ZeroBytes(word);
      if (others == 0) {
        // Both outputs have room for the whole word, as they have for all of text.
        std::memcpy(to, &word, sizeof word);
        if (!PutNameWord(writer, in)) {
          for (int k = 0; k < 8; ++k) PutNameByte(writer, static_cast<unsigned char>(in[k]));
        }
        in += 8;
        to += 8;
        continue;
      }
      for (const char* ascii = in + LowestByte(others); in < ascii; ++in) PutByte(to, writer, *in);
    } else if (IsAsciiCharacter(*in)) {
      // Fewer than eight bytes are left, and will be: their ASCII run needs no other test.
      do {
        PutByte(to, writer, *in++);
      } while (in < end && IsAsciiCharacter(*in));
      continue;
    }
    // A NUL, or a byte above 127.
    const unsigned char lead = static_cast<unsigned char>(*in);
    if (encoding == TextEncoding::Utf8) {
      if (end - in < 2) return false;
      const int latin = LatinUtf8Byte(lead, static_cast<unsigned char>(in[1]));
      if (latin < 0) return false;
      PutLatinByte(to, writer, static_cast<char>(latin), firstEnye, atEnye);
      in += 2;
    } else {
      if (lead < 0xA0) return false;
      PutLatinByte(to, writer, *in++, firstEnye, atEnye);
      high = true;
    }
  }
  // Such a name gets its own message from the two steps.
  if (high && LooksLikeUtf8Letters(text)) return false;
  *to = '\0';
  // Before the end of the first form, whose last space may give way to its NUL.
  if (firstEnye != nullptr) {
    NameWriter asX = StartName(name.preparedEnyeAsX.text, EnyeRule::EnyeAsX, true);
    std::memcpy(asX.out, name.normalised.text, static_cast<size_t>(atEnye.length));
    asX.length = atEnye.length;
    asX.afterSpace = atEnye.afterSpace;
    for (const char* c = firstEnye; c < to; ++c) PutNameByte(asX, static_cast<unsigned char>(*c));
    name.preparedEnyeAsX.length = EndName(asX, nullptr);
  }
  name.normalised.length = EndName(writer, &name.heldEnye);
  FinishPersonName(name);
  return true;
}
