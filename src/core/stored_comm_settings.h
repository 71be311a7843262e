// The eight communication settings as the desktop program stores them
// (settings/comm_settings_store.h, with Qt), read without Qt, so that
// pqv120-cli starts without loading Qt: Qt's per-user settings file
// elsewhere than on Windows, the program's registry key on Windows.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/comm_settings.h"

namespace pqv {

// The names the values are stored under, in the order of CommSettings.
inline constexpr const char* kStoredSettingNames[] = {"port",     "protocol", "timeout", "baudrate",
                                                      "bytesize", "stopbits", "parity",  "delay"};

// A stored value's text as the 32 bits it holds: a whole number from -2^31 to
// 2^32-1 (the signed and the unsigned reading of 32 bits), spaces around it
// allowed; nullopt for anything else.
std::optional<std::uint32_t> StoredBitsOfText(std::string_view text);

// Sets the value stored under name (one of kStoredSettingNames) from its bits.
void SetStoredSetting(CommSettings* settings, std::string_view name, std::uint32_t bits);

// The defaults, then every value of the [General] group of the text of Qt's
// settings file (INI) that is a 32-bit number, quoted or not; a value that is
// not (a list, a Qt type, an escape) keeps its default.
CommSettings CommSettingsOfSettingsFile(std::string_view text);

// The user's store (stored_comm_settings_posix.cpp, _win32.cpp): the defaults
// where it is missing.
CommSettings ReadStoredCommSettings();

}  // namespace pqv
