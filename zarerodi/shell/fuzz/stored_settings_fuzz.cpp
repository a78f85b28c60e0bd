// Any registry contents for the seven values: the record the loader makes takes each value
// only when it is four bytes, keeps the four numbers inside the dialog's ranges, and reaches
// the engine unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "zarerodi/shell/saver_settings.h"
#include "zarerodi/engine/zarerodis_state.h"

namespace {

// Ranges the configuration dialog accepts, written out here rather than taken from its table.
struct Range {
  uint32_t SaverSettings::*field;
  uint32_t minimum, maximum;
};
constexpr Range kRanges[] = {{&SaverSettings::life, 50, 1000},
                             {&SaverSettings::shells, 1, 10},
                             {&SaverSettings::sparks, 1, 10000},
                             {&SaverSettings::power, 1, 10}};

// Registry order Blur, Air, Far, Life, Shells, Sparks, Power, with each default.
constexpr uint32_t SaverSettings::*kStoredOrder[] = {
    &SaverSettings::blur,   &SaverSettings::air,    &SaverSettings::farView, &SaverSettings::life,
    &SaverSettings::shells, &SaverSettings::sparks, &SaverSettings::power};
constexpr uint32_t kDefaults[] = {1, 1, 0, 500, 5, 400, 5};

unsigned char NextByte(const uint8_t*& data, const uint8_t* end) {
  return data < end ? *data++ : 0;
}

// One header byte per value: what the query answered (found, missing, or longer than the
// buffer) and the size of the data, then the four bytes of the buffer.
StoredValue NextValue(const uint8_t*& data, const uint8_t* end) {
  const unsigned char header = NextByte(data, end);
  StoredValue value{};
  switch (header % 3) {
    case 0: value = {true, {}, static_cast<size_t>((header >> 2) % 5)}; break;   // 0..4 bytes
    case 1: value = {false, {}, 0}; break;                                       // missing
    default: value = {false, {}, 5 + static_cast<size_t>(header >> 2)}; break;  // ERROR_MORE_DATA
  }
  for (unsigned char& byte : value.data) byte = NextByte(data, end);
  return value;
}

uint32_t Expected(const StoredValue& value, uint32_t fallback) {
  if (!value.queryOk || value.size != 4) return fallback;
  return value.data[0] | value.data[1] << 8 | value.data[2] << 16 |
         static_cast<uint32_t>(value.data[3]) << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* end = data + size;
  StoredValue values[kSettingValueCount];
  for (StoredValue& value : values) value = NextValue(data, end);

  // As LoadSettings does for a key that exists.
  SaverSettings settings = {};
  ReadStoredValues(values, settings);
  ClampSettings(settings);

  for (size_t i = 0; i < kSettingValueCount; ++i) {
    uint32_t expected = Expected(values[i], kDefaults[i]);
    for (const Range& range : kRanges) {
      if (range.field != kStoredOrder[i]) continue;
      if (expected < range.minimum) expected = range.minimum;
      if (expected > range.maximum) expected = range.maximum;
    }
    if (settings.*kStoredOrder[i] != expected) std::abort();
  }
  for (const Range& range : kRanges) {
    const uint32_t value = settings.*range.field;
    if (value < range.minimum || value > range.maximum) std::abort();
  }

  // The engine needs no clamping of its own for what was loaded.
  ApplySettings(settings);
  const ZarerodisState& s = zarerodisState;
  if (static_cast<uint32_t>(s.shellCount.load()) != settings.shells ||
      static_cast<uint32_t>(s.sparksPerShell.load()) != settings.sparks ||
      static_cast<uint32_t>(s.maxLife.load()) != settings.life ||
      static_cast<uint32_t>(s.maxPower.load()) != settings.power ||
      s.blurOn.load() != (settings.blur != 0) || s.airOn.load() != (settings.air != 0) ||
      s.farOn.load() != (settings.farView == 1)) {
    std::abort();
  }
  return 0;
}
