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

}  // namespace

bool ReadLatinName(std::string_view text, TextEncoding encoding, char* field, PersonName& name) {
  // Longer names are cut to the field, and the cut is the two steps' to make.
  if (text.size() > static_cast<size_t>(kMaxFieldLength)) return false;
  NameWriter writer = StartName(name.normalised.text, EnyeRule::DropEnye, true);
  const char* in = text.data();
  const char* end = in + text.size();
  char* to = field;
  bool high = false;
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
    } else if (static_cast<unsigned char>(*in) - 1u < 0x7Fu) {
      PutByte(to, writer, *in++);
      continue;
    }
    // A NUL, or a byte above 127.
    const unsigned char lead = static_cast<unsigned char>(*in);
    if (encoding == TextEncoding::Utf8) {
      if (end - in < 2) return false;
      const int latin = LatinUtf8Byte(lead, static_cast<unsigned char>(in[1]));
      if (latin < 0) return false;
      PutByte(to, writer, static_cast<char>(latin));
      in += 2;
    } else {
      if (lead < 0xA0) return false;
      PutByte(to, writer, *in++);
      high = true;
    }
  }
  // Such a name gets its own message from the two steps.
  if (high && LooksLikeUtf8Letters(text)) return false;
  *to = '\0';
  name.normalised.length = EndName(writer, &name.heldEnye);
  FinishPersonName(field, name);
  return true;
}
