// The COM ports of a Windows system: the system's list of serial ports
// (HARDWARE\DEVICEMAP\SERIALCOMM), with what the Device Manager knows of
// each through SetupAPI: its friendly name, maker, driver and identity.
#include "core/win32_api.h"

#include <devguid.h>
#include <setupapi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string_view>

#include "serial/serial_devices.h"

namespace pqv {
namespace {

// The number of "COMn"; 0 for any other name.
unsigned long PortNumber(const std::string& name) {
  if (name.size() < 4 || name.compare(0, 3, "COM") != 0) return 0;
  char* end = nullptr;
  unsigned long number = std::strtoul(name.c_str() + 3, &end, 10);
  // The digits have to run to the end of the name: COM12 gives 12, COM12x gives 0.
  return *end == '\0' ? number : 0;
}

// A string value of a registry key, or empty.
std::wstring StringValue(HKEY key, const wchar_t* name) {
  wchar_t text[256];
  DWORD size = sizeof text;
  DWORD type = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return {};
  }
  // size counts bytes, and a stored string may or may not end in a NUL. Building with the length
  // and then cutting at c_str() handles both: COM9 with its NUL is 10 bytes, so 5 characters, and
  // comes out as 4.
  return std::wstring(text, size / sizeof(wchar_t)).c_str();
}

// A text property of the device (the first string of a list), or empty.
std::string DeviceProperty(HDEVINFO devices, SP_DEVINFO_DATA* device, DWORD property) {
  wchar_t text[512];
  DWORD type = 0;
  if (!SetupDiGetDeviceRegistryPropertyW(devices, device, property, &type, reinterpret_cast<BYTE*>(text),
                                         sizeof text - sizeof(wchar_t), nullptr)) {
    return {};
  }
  // The call was told of one character less than the buffer holds, so this last element is free
  // for a NUL that stops the conversion even when the property fills the rest.
  text[std::size(text) - 1] = L'\0';
  return Utf8FromWide(text);
}

// "VID_1A86" in a hardware id -> "1a86".
std::string IdAfter(const std::string& hardware_id, const std::string& key) {
  const std::size_t at = hardware_id.find(key);
  // Four characters must follow the key: in USB\VID_1A86&PID_7523, VID_ is at 4 and the id takes
  // positions 8 to 11.
  if (at == std::string::npos || at + key.size() + 4 > hardware_id.size()) return {};
  std::string id = hardware_id.substr(at + key.size(), 4);
  for (char& c : id) c = static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
  return id;
}

// COM name -> what the Device Manager says of its device.
std::map<std::string, SerialDevice> DeviceManagerPorts() {
  std::map<std::string, SerialDevice> ports;
  HDEVINFO devices = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
  if (devices == INVALID_HANDLE_VALUE) return ports;
  SP_DEVINFO_DATA device{};
  // SetupAPI rejects the structure unless cbSize is set beforehand.
  device.cbSize = sizeof device;
  for (DWORD i = 0; SetupDiEnumDeviceInfo(devices, i, &device); ++i) {
    HKEY key = SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE) continue;
    SerialDevice port;
    port.path = Utf8FromWide(StringValue(key, L"PortName"));
    RegCloseKey(key);
    if (port.path.empty()) continue;
    wchar_t instance[512];
    if (SetupDiGetDeviceInstanceIdW(devices, &device, instance, static_cast<DWORD>(std::size(instance)), nullptr)) {
      port.stable_name = Utf8FromWide(instance);
    }
    port.friendly_name = DeviceProperty(devices, &device, SPDRP_FRIENDLYNAME);
    port.maker = DeviceProperty(devices, &device, SPDRP_MFG);
    port.product = DeviceProperty(devices, &device, SPDRP_DEVICEDESC);
    port.driver = DeviceProperty(devices, &device, SPDRP_SERVICE);
    const std::string hardware_id = DeviceProperty(devices, &device, SPDRP_HARDWAREID);
    port.vendor_id = IdAfter(hardware_id, "VID_");
    port.product_id = IdAfter(hardware_id, "PID_");
    // A VID_ in the hardware id is what marks a USB adapter here; a port without one sorts behind
    // the adapters.
    port.usb = !port.vendor_id.empty();
    // std::move is only a cast, so port.path is still whole when it serves as the key. A second
    // device with the same COM name replaces the first.
    ports[port.path] = std::move(port);
  }
  SetupDiDestroyDeviceInfoList(devices);
  return ports;
}

}  // namespace

// SERIALCOMM alone decides which ports are listed; the Device Manager's data is matched to them by
// COM name. A port it does not know keeps its path and nothing else, and one that only it knows is
// left out.
std::vector<SerialDevice> ListSerialDevices() {
  std::vector<SerialDevice> ports;
  HKEY map = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &map) != ERROR_SUCCESS) {
    return ports;
  }
  std::map<std::string, SerialDevice> known = DeviceManagerPorts();
  for (DWORD i = 0;; ++i) {
    wchar_t device[256];
    // Counted in characters, while name_size below is in bytes. Both are set anew in each round
    // because the call overwrites them with the lengths it found.
    DWORD device_length = static_cast<DWORD>(std::size(device));
    wchar_t name[64];
    DWORD name_size = sizeof name;
    DWORD type = 0;
    LONG result = RegEnumValueW(map, i, device, &device_length, nullptr, &type, reinterpret_cast<BYTE*>(name),
                                &name_size);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS || type != REG_SZ) continue;
    SerialDevice port;
    port.path = Utf8FromWide(std::wstring(name, name_size / sizeof(wchar_t)).c_str());
    if (auto found = known.find(port.path); found != known.end()) port = found->second;
    ports.push_back(std::move(port));
  }
  RegCloseKey(map);
  // Numbers are compared before text, so COM9 comes before COM10. A name that is not COMn counts
  // as 0 and goes to the front of its group.
  std::sort(ports.begin(), ports.end(), [](const SerialDevice& a, const SerialDevice& b) {
    if (a.usb != b.usb) return a.usb;
    return PortNumber(a.path) != PortNumber(b.path) ? PortNumber(a.path) < PortNumber(b.path) : a.path < b.path;
  });
  return ports;
}

}  // namespace pqv

namespace pqv {

bool OpensPort(const std::string& opened, const SerialDevice& port) {
  // Ignores case for ASCII letters only, so com9 matches COM9.
  auto same = [](std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return (x >= 'a' && x <= 'z' ? x - 32 : x) == (y >= 'a' && y <= 'z' ? y - 32 : y);
           });
  };
  std::string_view name = opened;
  // \\.\COM12 becomes COM12, the form the path has. The stable name is compared with the untrimmed
  // text.
  if (name.rfind("\\\\.\\", 0) == 0) name.remove_prefix(4);
  return same(name, port.path) || (!port.stable_name.empty() && same(opened, port.stable_name));
}

bool DevicePresent(const std::string& opened, const std::vector<SerialDevice>& present) {
  for (const SerialDevice& port : present) {
    if (OpensPort(opened, port)) return true;
  }
  return false;
}

}  // namespace pqv
