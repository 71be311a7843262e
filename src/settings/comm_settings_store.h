// The per-user store of the eight communication settings: organisation
// "Orvantis", application "TotalStation", one value per setting.
#pragma once

#include "settings/comm_settings.h"

namespace pqv {

// The defaults, replaced by every value that is stored.
CommSettings LoadCommSettings();
// Writes all eight values.
void SaveCommSettings(const CommSettings& settings);

}  // namespace pqv
