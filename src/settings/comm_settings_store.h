// The per-user store of the eight communication settings: the registry key
// "Software\Orvantis\TotalStation" on Windows (REG_DWORD values, so that settings stored
// by earlier installations are read as they are), Qt's per-user settings file elsewhere.
//
// The desktop program's store, with Qt Core; pqv120-cli reads the same store
// without Qt (core/stored_settings.h), so that it starts without loading Qt.
#pragma once

#include <memory>

#include "core/comm_settings.h"

class QSettings;

namespace pqv {

// The defaults, then every stored value that is a 32-bit number; a missing value,
// or one that is not a 32-bit number, keeps its default.
CommSettings LoadCommSettings();
// Writes all eight values. A store that cannot be written loses them silently.
void SaveCommSettings(const CommSettings& settings);

// The program's per-user store itself, for the settings of its own that other
// parts keep there in groups beside the eight values.
std::unique_ptr<QSettings> OpenProgramStore();

// The same on a given store (a temporary file in the tests).
CommSettings LoadCommSettings(QSettings& store);
void SaveCommSettings(const CommSettings& settings, QSettings& store);

}  // namespace pqv
