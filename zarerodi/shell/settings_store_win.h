// The seven settings in the registry under HKEY_CURRENT_USER.
#pragma once

#include "zarerodi/shell/saver_settings.h"

extern SaverSettings saverSettings;

// 0 on success, -1 when the key can neither be opened nor created (the record is untouched).
int LoadSettings();
// 0 when the key could be opened or created, -1 otherwise.
int SaveSettings();
