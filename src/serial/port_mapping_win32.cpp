// The mapping on Windows: a file in the user's roaming application data,
// whose entries are COM names or the identities of adapters.
#include "core/win32_user_folder.h"

#include <io.h>

#include "core/language_text.h"
#include "serial/com_port_names.h"
#include "serial/port_mapping.h"

namespace pqv {

std::string PortMappingPath() {
  const std::string folder = UserFolder(L"APPDATA", FOLDERID_RoamingAppData);
  if (folder.empty()) return {};
  return folder + "\\Orvantis\\pqv120-ports.conf";
}

bool CheckMappedDevice(const std::string& device, std::string* problem) {
  for (char c : device) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      *problem = "a port's name cannot hold control characters";
      return false;
    }
  }
  // An identity is a path of the device tree: "USB\VID_1A86&PID_7523\5&2C...".
  if (IsWindowsComName(device) || device.find('\\') != std::string::npos) return true;
  *problem = "'" + device + "' is neither a COM port (COM9) nor an adapter's identity (USB\\VID_...)";
  return false;
}

std::string DefaultComDeviceName(int index) { return ComPortName(index); }

std::string MappedDeviceAdvice() {
  return Speak({"Enter a COM port (for instance COM9), or choose an adapter from the list.",
                "请输入一个COM口(例如 COM9),或从列表中选择一个适配器。"});
}

std::FILE* OpenMappingFile(const std::string& path, const char* mode) {
  return _wfopen(WideFromUtf8(path).c_str(), WideFromUtf8(mode).c_str());
}

bool SyncMappingFile(std::FILE* file) { return _commit(_fileno(file)) == 0; }

// Without a mapping COMn is the system's own \\.\COMn, the device namespace's
// form, which works for every port number (COM10 and above too) and which no
// path rules apply to. An identity is looked up among the ports present only
// when it is asked for: SetupAPI takes a moment.
ComPortChoice PlatformComPortDevice(int index) {
  PortMapping mapping;
  std::string ignored;
  if (!LoadPortMapping(PortMappingPath(), &mapping, &ignored) || mapping[index].empty()) {
    return {"\\\\.\\" + ComPortName(index), ComPortSource::kDefault};
  }
  const std::string& entry = mapping[index];
  std::string device = WindowsPortDevice(entry, {});
  if (device.empty()) device = WindowsPortDevice(entry, ListSerialDevices());
  // An adapter that is not plugged in: its identity is what the failure names.
  return {device.empty() ? entry : device, ComPortSource::kMapping};
}

}  // namespace pqv
