// What the desktop program keeps in its per-user store (settings/, with Qt),
// read without Qt, so that pqv120-cli starts without loading Qt: Qt's
// settings file elsewhere than on Windows, the program's registry key on
// Windows. The communication settings and the chosen code table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

// In the text of Qt's settings file (INI, UTF-8): the string stored under key
// in group ("General" for the keys of no group), unquoted and unescaped as Qt
// reads it; nullopt when it is missing or Qt reads it as something else than
// one string (a list, "@Variant(...)").
std::optional<std::string> SettingsFileString(std::string_view text, std::string_view group, std::string_view key);

// The defaults, then every value of the file's General group that is a 32-bit
// number; one that is not keeps its default.
CommSettings CommSettingsOfSettingsFile(std::string_view text);

// The user's store (stored_settings_posix.cpp, _win32.cpp): the
// communication settings, the defaults where it is missing; the chosen code
// table (the group LineWork, code_table), "" when none was chosen.
CommSettings ReadStoredCommSettings();
std::string ReadStoredCodeTableChoice();

}  // namespace pqv
