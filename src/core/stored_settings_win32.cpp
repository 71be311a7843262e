/*
 * Reads the communication settings and the code table choice from the current user's registry.
 * Both readers open a key, fetch raw values through ValueOf and close the key again. For the
 * settings, StoredBits reduces the registry types it accepts to 32 bits, which SetStoredSetting
 * writes over the defaults. A key that cannot be opened gives the defaults, or "" for the code
 * table.
 */
#include "core/stored_settings.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "core/win32_api.h"

namespace pqv {
namespace {

constexpr const wchar_t* kProgramKey = L"Software\\Orvantis\\TotalStation";

// size counts bytes as the registry reports them, not characters; data is longer than that.
struct RegistryValue {
  DWORD type = REG_NONE;
  DWORD size = 0;
  std::wstring data;  // the bytes, with room for an ending NUL
};

std::optional<RegistryValue> ValueOf(HKEY key, const char* name) {
  const std::wstring wide_name = WideFromUtf8(name);
  RegistryValue value;
  // With no buffer given, this call just reports the type and the size in bytes; the second call
  // fetches the data.
  if (RegQueryValueExW(key, wide_name.c_str(), nullptr, &value.type, nullptr, &value.size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // Rounds the bytes up to whole characters and adds one: with two-byte characters, 5 bytes give 3
  // + 1. The extra zero matters because a registry string may be stored without its ending NUL.
  value.data.assign((value.size + sizeof(wchar_t) - 1) / sizeof(wchar_t) + 1, L'\0');
  if (RegQueryValueExW(key, wide_name.c_str(), nullptr, &value.type, reinterpret_cast<BYTE*>(value.data.data()),
                       &value.size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return value;
}

// A value of the key as its 32 bits, as Qt reads it: a REG_DWORD as it is, a
// REG_QWORD or a string holding a 32-bit number; nullopt for anything else.
std::optional<std::uint32_t> StoredBits(HKEY key, const char* name) {
  const std::optional<RegistryValue> stored = ValueOf(key, name);
  if (!stored) return std::nullopt;
  const DWORD type = stored->type, size = stored->size;
  const std::wstring& data = stored->data;
  // The size is checked as well as the type, because the registry does not force the two to agree.
  if (type == REG_DWORD && size == sizeof(DWORD)) {
    DWORD value = 0;
    std::memcpy(&value, data.data(), sizeof value);
    return value;
  }
  if (type == REG_QWORD && size == sizeof(std::int64_t)) {
    std::int64_t value = 0;
    std::memcpy(&value, data.data(), sizeof value);
    // Accepts the same range as StoredBitsOfText, so a number is treated alike whether stored as a
    // REG_QWORD or as text.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max())) {
      return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
  }
  if (type == REG_SZ || type == REG_EXPAND_SZ) {
    // Going through c_str() ends the text at the first NUL, which leaves out the stored terminator
    // and the padding.
    return StoredBitsOfText(Utf8FromWide(std::wstring_view(data.c_str())));
  }
  return std::nullopt;
}

}  // namespace

CommSettings ReadStoredCommSettings() {
  CommSettings settings;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kProgramKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return settings;
  for (const char* name : kStoredSettingNames) {
    if (const std::optional<std::uint32_t> bits = StoredBits(key, name)) SetStoredSetting(&settings, name, *bits);
  }
  RegCloseKey(key);
  return settings;
}

std::string ReadStoredCodeTableChoice() {
  HKEY key = nullptr;
  const std::wstring path = std::wstring(kProgramKey) + L"\\LineWork";
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  const std::optional<RegistryValue> value = ValueOf(key, "code_table");
  // The value is already a copy of its own, so the key can be closed before the checks that may
  // return early.
  RegCloseKey(key);
  if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ)) return {};
  return Utf8FromWide(std::wstring_view(value->data.c_str()));
}

}  // namespace pqv
