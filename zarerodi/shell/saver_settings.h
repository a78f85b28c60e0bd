// The seven screen-saver settings, their stored names, defaults and accepted ranges.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zarerodi/engine/animation.h"
#include "zarerodi/shell/config_dialog.h"

// The record the engine takes, so the loaded settings reach it unchanged.
using SaverSettings = EngineSettings;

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
// value an empty box stands for, and the up-down control beside it.
struct NumberRule {
  int editId;
  int upDownId;
  uint32_t SaverSettings::*field;
  uint32_t emptyValue;
  uint32_t minimum;
  uint32_t maximum;
};

constexpr NumberRule NumberRuleTable[] = {
    {kLifeId, kLifeUpDownId, &SaverSettings::life, 500, kMinLife, kMaxLife},
    {kShellsId, kShellsUpDownId, &SaverSettings::shells, 5, kMinShells, kMaxShells},
    {kSparksId, kSparksUpDownId, &SaverSettings::sparks, 400, kMinSparks, kMaxSparks},
    {kPowerId, kPowerUpDownId, &SaverSettings::power, 5, kMinPower, kMaxPower},
};

// The field value for one stored value: the data only when the query worked and gave exactly
// four bytes, else the default. The type is not looked at: the bytes are taken as they are.
uint32_t SettingFromData(bool queryOk, const unsigned char* data, size_t size, uint32_t fallback);

constexpr size_t kSettingValueCount = sizeof SettingValueTable / sizeof SettingValueTable[0];

// One stored value as RegQueryValueExA left it in a four-byte buffer: whether the query
// worked, the bytes written and the size reported.
struct StoredValue {
  bool queryOk;
  unsigned char data[4];
  size_t size;
};

// Fills every field from the values of an existing key, given in SettingValueTable order,
// each as SettingFromData takes it.
void ReadStoredValues(const StoredValue (&values)[kSettingValueCount], SaverSettings& settings);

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
