#include <cstdlib>

#include "archive/archive_location.h"

namespace pqv::archive {

std::string DefaultArchivePath() {
  // A relative XDG_DATA_HOME is to be ignored, as the XDG base directories say.
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home && data_home[0] == '/') return std::string(data_home) + "/pqv120/archive.sqlite";
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) return "";
  return std::string(home) + "/.local/share/pqv120/archive.sqlite";
}

}  // namespace pqv::archive
