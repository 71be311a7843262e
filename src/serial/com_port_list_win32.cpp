/*
 * Builds the port list from two sources joined by COM name: the registry key decides which ports
 * are listed, and the device setup API supplies their friendly names. ListPresentComPorts collects
 * the names into a map first, then walks the registry values and sorts the result. A port without
 * an entry in the map is still listed, with an empty friendly name. If the registry key cannot be
 * opened, the list is empty.
 */
#include "serial/com_port_list.h"

#include "core/win32_api.h"

#include <devguid.h>
#include <setupapi.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace pqv {
namespace {

// The number of "COMn"; 0 for any other name.
unsigned long PortNumber(const std::string& name) {
  if (name.size() < 4 || name.compare(0, 3, "COM") != 0) return 0;
  char* end = nullptr;
  unsigned long number = std::strtoul(name.c_str() + 3, &end, 10);
  // Digits must run to the end of the name: "COM12" gives 12, while "COM3x" stops at the x and
  // gives 0.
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
  // Registry data need not end in a NUL, so the string is first built from the byte count; c_str()
  // then cuts it at the first NUL, if there is one.
  return std::wstring(text, size / sizeof(wchar_t)).c_str();
}

// COM name -> the friendly name of its device, for the ports the Device
// Manager lists.
std::map<std::string, std::string> FriendlyNames() {
  std::map<std::string, std::string> names;
  HDEVINFO devices = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
  if (devices == INVALID_HANDLE_VALUE) return names;
  SP_DEVINFO_DATA device{};
  // The setup API checks cbSize, so it must be set before the first enumeration call.
  device.cbSize = sizeof device;
  for (DWORD i = 0; SetupDiEnumDeviceInfo(devices, i, &device); ++i) {
    HKEY key = SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE) continue;
    const std::string port = Utf8FromWide(StringValue(key, L"PortName"));
    RegCloseKey(key);
    wchar_t friendly[256];
    DWORD type = 0;
    if (!port.empty() && SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_FRIENDLYNAME, &type,
                                                          reinterpret_cast<BYTE*>(friendly), sizeof friendly,
                                                          nullptr)) {
      // Ends the text inside the buffer whatever was stored, so the conversion cannot run past it.
      friendly[std::size(friendly) - 1] = L'\0';
      names[port] = Utf8FromWide(friendly);
    }
  }
  SetupDiDestroyDeviceInfoList(devices);
  return names;
}

}  // namespace

std::vector<PresentComPort> ListPresentComPorts() {
  std::vector<PresentComPort> ports;
  HKEY map = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &map) != ERROR_SUCCESS) {
    return ports;
  }
  const std::map<std::string, std::string> friendly_names = FriendlyNames();
  for (DWORD i = 0;; ++i) {
    wchar_t device[256];
    // This length counts characters, name_size below counts bytes. The call overwrites both with
    // the lengths it found, so they are set anew in each round.
    DWORD device_length = static_cast<DWORD>(std::size(device));
    wchar_t name[64];
    DWORD name_size = sizeof name;
    DWORD type = 0;
    LONG result = RegEnumValueW(map, i, device, &device_length, nullptr, &type, reinterpret_cast<BYTE*>(name),
                                &name_size);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS || type != REG_SZ) continue;
    PresentComPort port;
    port.name = Utf8FromWide(std::wstring(name, name_size / sizeof(wchar_t)).c_str());
    port.device = Utf8FromWide(device);
    if (auto found = friendly_names.find(port.name); found != friendly_names.end()) {
      port.friendly_name = found->second;
    }
    ports.push_back(std::move(port));
  }
  RegCloseKey(map);
  std::sort(ports.begin(), ports.end(), [](const PresentComPort& a, const PresentComPort& b) {
    // Comparing numbers puts COM10 after COM9, where text order would not. Names that are not COMn
    // count as 0, so they come first, by text among themselves.
    return PortNumber(a.name) != PortNumber(b.name) ? PortNumber(a.name) < PortNumber(b.name) : a.name < b.name;
  });
  return ports;
}

}  // namespace pqv
