#include "core/win32_api.h"

#include <shlobj.h>

#include <string>

#include "archive/archive_location.h"

namespace pqv::archive {
namespace {

std::string LocalAppData() {
  // The variable first, so that a test (or the user) can point elsewhere.
  wchar_t variable[MAX_PATH * 4];
  DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", variable, MAX_PATH * 4);
  if (length > 0 && length < MAX_PATH * 4) return Utf8FromWide({variable, length});
  PWSTR known = nullptr;
  std::string folder;
  if (SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known) == S_OK) folder = Utf8FromWide(known);
  CoTaskMemFree(known);
  return folder;
}

}  // namespace

std::string DefaultArchivePath() {
  const std::string folder = LocalAppData();
  if (folder.empty()) return "";
  return folder + "\\PQV120\\archive.sqlite";
}

}  // namespace pqv::archive
