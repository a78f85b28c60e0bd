// Any bytes as a person's name, read in one pass where it can be: the field and the prepared
// name must be what the conversion and the engine's preparation give one after the other.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ixtarolo/cli/person_names.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the encoding.
  const TextEncoding encoding = data[0] % 2 == 0 ? TextEncoding::Utf8 : TextEncoding::Cp1252;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  char field[kFieldSize];
  PersonName name;
  if (!ReadLatinName(text, encoding, field, name)) return 0;

  char plainField[kFieldSize];
  size_t written = 0;
  Check(ToCp1252(text, encoding, plainField, kFieldSize - 1, written).error ==
        ConversionError::None);
  Check(encoding == TextEncoding::Utf8 || !LooksLikeUtf8Letters(text));
  plainField[written] = '\0';
  PersonName plain;
  PreparePersonName(plainField, plain);
  Check(std::string_view(field) == std::string_view(plainField));
  Check(View(name.normalised) == View(plain.normalised));
  Check(name.normalised.text[name.normalised.length] == '\0');
  Check(name.particleLength == plain.particleLength);
  Check(name.heldEnye == plain.heldEnye);
  Check(!plain.heldEnye || View(name.preparedEnyeAsX) == View(plain.preparedEnyeAsX));
  return 0;
}
