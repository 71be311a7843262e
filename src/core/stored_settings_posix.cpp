#include "core/stored_settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace pqv {
namespace {

// The text of Qt's per-user settings file of the program, "" where there is
// none: in the XDG configuration folder (XDG_CONFIG_HOME when it is an
// absolute path, else ~/.config), as Qt finds it.
std::string SettingsFileText() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (config && config[0] == '/') {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home && *home ? home : "") + "/.config";
  }
  std::ifstream file(folder + "/Orvantis/TotalStation.conf", std::ios::binary);
  std::ostringstream text;
  if (file) text << file.rdbuf();
  return text.str();
}

}  // namespace

CommSettings ReadStoredCommSettings() { return CommSettingsOfSettingsFile(SettingsFileText()); }

std::string ReadStoredCodeTableChoice() {
  return SettingsFileString(SettingsFileText(), "LineWork", "code_table").value_or("");
}

}  // namespace pqv
