/*
 * Turns a port index into its COM name and picks the device to open, the environment taking
 * precedence over the platform.
 */
#include "serial/com_port_names.h"

#include <cstdlib>
#include <string>

namespace pqv {

std::string ComPortName(int index) {
  if (index < 0 || index > 5) return {};
  return "COM" + std::to_string(index + 1);
}

ComPortChoice ChooseComPortDevice(int index) {
  std::string name = ComPortName(index);
  // Returning here means PlatformComPortDevice is only asked about indices 0 to 5.
  if (name.empty()) return {};
  const char* from_environment = std::getenv(("PQV120_" + name).c_str());
  if (from_environment && *from_environment) return {from_environment, ComPortSource::kEnvironment};
  return PlatformComPortDevice(index);
}

std::string ComPortDevice(int index) { return ChooseComPortDevice(index).device; }

}  // namespace pqv
