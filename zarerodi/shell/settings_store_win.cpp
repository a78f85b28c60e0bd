#include "settings_store_win.h"

#include <windows.h>

SaverSettings saverSettings = kDefaultSettings;

namespace {

bool OpenSettingsKey(HKEY& key, DWORD& disposition) {
  return RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                         KEY_ALL_ACCESS, nullptr, &key, &disposition) == ERROR_SUCCESS;
}

}  // namespace

int LoadSettings() {
  HKEY key;
  DWORD disposition;
  if (!OpenSettingsKey(key, disposition)) return -1;
  if (disposition != REG_CREATED_NEW_KEY) {
    for (const SettingValue& value : SettingValueTable) {
      unsigned char data[4] = {};
      DWORD size = sizeof data;
      const LONG result = RegQueryValueExA(key, value.name, nullptr, nullptr, data, &size);
      saverSettings.*value.field =
          SettingFromData(result == ERROR_SUCCESS, data, size, kDefaultSettings.*value.field);
    }
  }
  RegCloseKey(key);
  // Values written by other means are brought into the ranges the dialog accepts.
  ClampSettings(saverSettings);
  return 0;
}

int SaveSettings() {
  HKEY key;
  DWORD disposition;
  if (!OpenSettingsKey(key, disposition)) return -1;
  for (const SettingValue& value : SettingValueTable) {
    const DWORD data = saverSettings.*value.field;
    RegSetValueExA(key, value.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
  }
  RegCloseKey(key);
  return 0;
}
