/*
 * Decodes, limits and checks the settings without touching the registry or the dialog. The tables
 * in the header drive the loops through member pointers, so the order of their rows fixes the
 * order of the input arrays.
 */
#include "zarerodi/shell/saver_settings.h"

uint32_t SettingFromData(bool queryOk, const unsigned char* data, size_t size, uint32_t fallback) {
  // A shorter value would fill only the low bytes of the field: take the default instead.
  if (!queryOk || size != 4) return fallback;
  uint32_t value = 0;
  // The lowest byte is stored first, so the loop starts at the top one: 90 01 00 00 becomes 0x190,
  // which is 400.
  for (int i = 3; i >= 0; --i) value = (value << 8) | data[i];
  return value;
}

void ReadStoredValues(const StoredValue (&values)[kSettingValueCount], SaverSettings& settings) {
  for (size_t i = 0; i < kSettingValueCount; ++i) {
    uint32_t SaverSettings::*field = SettingValueTable[i].field;
    settings.*field =
        SettingFromData(values[i].queryOk, values[i].data, values[i].size, kDefaultSettings.*field);
  }
}

void ClampSettings(SaverSettings& settings) {
  // Blur, air and farView have no rule here and keep whatever was stored.
  for (const NumberRule& rule : NumberRuleTable) {
    uint32_t& value = settings.*rule.field;
    if (value < rule.minimum) value = rule.minimum;
    if (value > rule.maximum) value = rule.maximum;
  }
}

NumberCheck CheckNumbers(const NumberInput (&inputs)[4], SaverSettings& settings) {
  uint32_t values[4];
  for (int i = 0; i < 4; ++i) {
    const NumberRule& rule = NumberRuleTable[i];
    values[i] = inputs[i].translated ? inputs[i].value : rule.emptyValue;
    if (values[i] < rule.minimum || values[i] > rule.maximum) return {false, rule.editId};
  }
  // Storing waits for a second loop, since a bad Power would otherwise leave a new Life behind.
  for (int i = 0; i < 4; ++i) settings.*NumberRuleTable[i].field = values[i];
  return {true, 0};
}
