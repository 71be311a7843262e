#include "core/stored_comm_settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>


namespace pqv {
namespace {

// Where Qt keeps the program's per-user settings file: the XDG configuration
// folder (XDG_CONFIG_HOME when it is an absolute path, else ~/.config).
std::string SettingsFilePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (config && config[0] == '/') {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home && *home ? home : "") + "/.config";
  }
  return folder + "/Orvantis/TotalStation.conf";
}

}  // namespace

CommSettings ReadStoredCommSettings() {
  std::ifstream file(SettingsFilePath(), std::ios::binary);
  if (!file) return {};
  std::ostringstream text;
  text << file.rdbuf();
  return CommSettingsOfSettingsFile(text.str());
}

}  // namespace pqv
