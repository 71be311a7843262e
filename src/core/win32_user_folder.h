// A folder of the user's that Windows names (Windows only), in UTF-8.
#pragma once

#include "core/win32_api.h"

#include <shlobj.h>

#include <string>

namespace pqv {

// The environment variable first, so that a test (or the user) can point
// elsewhere, else the known folder; empty when neither names one.
inline std::string UserFolder(const wchar_t* variable, const KNOWNFOLDERID& known) {
  wchar_t value[MAX_PATH * 4];
  DWORD length = GetEnvironmentVariableW(variable, value, MAX_PATH * 4);
  if (length > 0 && length < MAX_PATH * 4) return Utf8FromWide({value, length});
  PWSTR path = nullptr;
  std::string folder;
  if (SHGetKnownFolderPath(known, 0, nullptr, &path) == S_OK) folder = Utf8FromWide(path);
  CoTaskMemFree(path);
  return folder;
}

}  // namespace pqv
