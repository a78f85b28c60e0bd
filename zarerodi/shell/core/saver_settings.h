// The seven screen-saver settings, their stored names, defaults and accepted ranges.
#ifndef ZARERODI_SHELL_CORE_SAVER_SETTINGS_H
#define ZARERODI_SHELL_CORE_SAVER_SETTINGS_H

#include <cstddef>
#include <cstdint>

struct SaverSettings {
  uint32_t blur;
  uint32_t air;
  uint32_t farView;
  uint32_t shells;
  uint32_t sparks;
  uint32_t life;
  uint32_t power;
};

constexpr SaverSettings kDefaultSettings = {1, 1, 0, 5, 400, 500, 5};

constexpr char kSettingsKey[] = "Software\\Microsoft\\Screensavers\\Solavintra Vuzivivi";

// The stored values in the order they are read and written.
struct SettingValue {
  const char* name;
  uint32_t SaverSettings::*field;
};

constexpr SettingValue SettingValueTable[] = {
    {"Blur", &SaverSettings::blur},     {"Air", &SaverSettings::air},
    {"Far", &SaverSettings::farView},       {"Life", &SaverSettings::life},
    {"Shells", &SaverSettings::shells}, {"Sparks", &SaverSettings::sparks},
    {"Power", &SaverSettings::power},
};

// The numbers the configuration dialog accepts, with the edit box that holds each one and the
// value an empty box stands for.
struct NumberRule {
  int editId;
  uint32_t SaverSettings::*field;
  uint32_t emptyValue;
  uint32_t minimum;
  uint32_t maximum;
};

constexpr NumberRule NumberRuleTable[] = {
    {1009, &SaverSettings::life, 500, 50, 1000},
    {1013, &SaverSettings::shells, 5, 1, 10},
    {1016, &SaverSettings::sparks, 400, 1, 10000},
    {1019, &SaverSettings::power, 5, 1, 10},
};

// The field value for one stored value: the data only when the query worked and gave exactly
// four bytes, else the default. The type is not looked at: the bytes are taken as they are.
uint32_t SettingFromData(bool queryOk, const unsigned char* data, size_t size, uint32_t fallback);

// Pulls the four numbers into the dialog's ranges, so a value written by other means
// (Life 0, Shells 0, huge Sparks) never reaches the engine.
void ClampSettings(SaverSettings& settings);

// What the dialog read from one edit box.
struct NumberInput {
  bool translated;  // the box held a valid unsigned number
  uint32_t value;
};

struct NumberCheck {
  bool ok;
  int failedEditId;  // the box to get the focus when ok is false
};

// Checks the four boxes in the order Life, Shells, Sparks, Power (inputs in NumberRuleTable
// order) and, when all pass, stores them into `settings`; nothing is changed otherwise.
NumberCheck CheckNumbers(const NumberInput (&inputs)[4], SaverSettings& settings);

#endif
