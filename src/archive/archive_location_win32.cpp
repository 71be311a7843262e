#include <windows.h>
#include <shlobj.h>

#include <string>

#include "archive/archive_location.h"

namespace pqv::archive {
namespace {

std::string Utf8Of(const wchar_t* wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return "";
  std::string utf8(static_cast<std::size_t>(size - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

std::string LocalAppData() {
  // The variable first, so that a test (or the user) can point elsewhere.
  wchar_t variable[MAX_PATH * 4];
  DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", variable, MAX_PATH * 4);
  if (length > 0 && length < MAX_PATH * 4) return Utf8Of(variable);
  PWSTR known = nullptr;
  std::string folder;
  if (SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known) == S_OK) folder = Utf8Of(known);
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
