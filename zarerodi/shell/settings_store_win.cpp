/*
 * Loads and saves the screen saver's settings as values under one registry key of the current
 * user. Both directions follow SettingValueTable and open the key with a call that creates it when
 * absent, so a first load already leaves an empty key behind. Loaded values pass through
 * ReadStoredValues into saverSettings.
 */
#include "zarerodi/shell/settings_store_win.h"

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
    StoredValue values[kSettingValueCount] = {};
    for (size_t i = 0; i < kSettingValueCount; ++i) {
      // Set anew each round: the query takes it as the buffer's capacity and overwrites it with
      // the size of the stored data.
      DWORD size = sizeof values[i].data;
      const LONG result =
          RegQueryValueExA(key, SettingValueTable[i].name, nullptr, nullptr, values[i].data, &size);
      values[i].queryOk = result == ERROR_SUCCESS;
      values[i].size = size;
    }
    ReadStoredValues(values, saverSettings);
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
