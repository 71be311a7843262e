// The mapping on Linux: a file in the user's configuration folder, whose
// entries are the paths of devices.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/language_text.h"
#include "serial/com_port_names.h"
#include "serial/port_mapping.h"

namespace pqv {

std::string PortMappingPath() {
  // A relative XDG_CONFIG_HOME is to be ignored.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  if (config && *config == '/') {
    base = config;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".config";
  } else {
    return {};
  }
  return (base / "Orvantis" / "pqv120-ports.conf").string();
}

bool CheckMappedDevice(const std::string& device, std::string* problem) {
  for (char c : device) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      *problem = "a device path cannot hold control characters";
      return false;
    }
  }
  if (device.empty() || device[0] != '/') {
    *problem = "'" + device + "' is not an absolute path (one that begins with /)";
    return false;
  }
  return true;
}

std::string DefaultComDeviceName(int index) { return "/dev/ttyS" + std::to_string(index); }

std::string MappedDeviceAdvice() {
  return Speak({"Enter a full path that begins with /, for instance /dev/ttyUSB0.",
                "请输入以 / 开头的完整路径,例如 /dev/ttyUSB0。"});
}

std::FILE* OpenMappingFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

bool SyncMappingFile(std::FILE* file) { return fsync(fileno(file)) == 0; }

ComPortChoice PlatformComPortDevice(int index) {
  // An unreadable mapping file counts as no mapping: the port then opens (or
  // fails to open) the default device, which the failure's detail names.
  PortMapping mapping;
  std::string ignored;
  if (LoadPortMapping(PortMappingPath(), &mapping, &ignored) && !mapping[index].empty()) {
    return {mapping[index], ComPortSource::kMapping};
  }
  return {DefaultComDeviceName(index), ComPortSource::kDefault};
}

}  // namespace pqv
