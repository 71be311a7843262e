/*
 * Builds the archive's path under the user's local application data folder on Windows, empty when
 * none is found.
 */
#include "core/win32_user_folder.h"

#include <string>

#include "archive/archive_location.h"

namespace pqv::archive {

std::string DefaultArchivePath() {
  const std::string folder = UserFolder(L"LOCALAPPDATA", FOLDERID_LocalAppData);
  if (folder.empty()) return "";
  return folder + "\\PQV120\\archive.sqlite";
}

}  // namespace pqv::archive
