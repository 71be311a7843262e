/*
 * Asks Windows for the path of the running module and gives its parent folder as UTF-8 bytes.
 */
#include <windows.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "core/program_folder.h"

namespace pqv {

std::string ProgramFolder() {
  wchar_t path[MAX_PATH * 4];
  DWORD length = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
  // A path that does not fit comes back cut, with the buffer's size as its length, so that length
  // counts as failure too.
  if (length == 0 || length >= std::size(path)) return {};
  std::u8string folder = std::filesystem::path(std::wstring(path, length)).parent_path().u8string();
  return std::string(folder.begin(), folder.end());
}

}  // namespace pqv
