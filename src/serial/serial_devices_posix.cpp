// The serial ports of a Linux system from udev's device database: what udev
// learnt of each (its names in the USB ID database, the by-id link it made),
// and the USB device above it.
#include <libudev.h>

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <tuple>

#include "serial/serial_devices.h"
#include "serial/udev_handles_posix.h"

namespace pqv {
namespace {

std::string Text(const char* value) { return value ? value : ""; }

std::string Property(udev_device* device, const char* name) {
  return Text(udev_device_get_property_value(device, name));
}

// The first of the values that is not empty.
std::string FirstOf(std::initializer_list<std::string> values) {
  for (const std::string& value : values) {
    if (!value.empty()) return value;
  }
  return {};
}

// The /dev/serial/by-id link among the device's links, else its by-path one.
std::string StableLink(udev_device* device) {
  std::string by_path;
  udev_list_entry* link = nullptr;
  udev_list_entry_foreach(link, udev_device_get_devlinks_list_entry(device)) {
    const std::string name = Text(udev_list_entry_get_name(link));
    if (name.rfind("/dev/serial/by-id/", 0) == 0) return name;
    if (name.rfind("/dev/serial/by-path/", 0) == 0 && by_path.empty()) by_path = name;
  }
  // Some databases hold the links in DEVLINKS alone.
  const std::string links = Property(device, "DEVLINKS");
  for (std::size_t at = 0; at < links.size();) {
    std::size_t end = links.find(' ', at);
    if (end == std::string::npos) end = links.size();
    const std::string name = links.substr(at, end - at);
    if (name.rfind("/dev/serial/by-id/", 0) == 0) return name;
    if (name.rfind("/dev/serial/by-path/", 0) == 0 && by_path.empty()) by_path = name;
    at = end + 1;
  }
  return by_path;
}

// The driver of the nearest device above the tty that has one, past the
// kernel's generic serial layer (which newer kernels put between a UART and
// its tty).
std::string DriverAbove(udev_device* device) {
  for (udev_device* up = udev_device_get_parent(device); up; up = udev_device_get_parent(up)) {
    const std::string driver = FirstOf({Text(udev_device_get_driver(up)), Property(up, "DRIVER")});
    if (!driver.empty() && driver != "port" && Text(udev_device_get_subsystem(up)) != "serial-base") return driver;
  }
  return {};
}

std::string Attribute(udev_device* device, const char* name) {
  std::string value = Text(udev_device_get_sysattr_value(device, name));
  for (char& c : value) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  }
  const std::size_t first = value.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return value.substr(first, value.find_last_not_of(' ') - first + 1);
}

// The device as the list shows it; false for a tty without hardware.
bool Describe(udev_device* tty, SerialDevice* device) {
  const std::string node = Text(udev_device_get_devnode(tty));
  if (node.empty()) return false;
  // Virtual terminals and pseudo-terminals have no hardware above them.
  const std::string syspath = Text(udev_device_get_syspath(tty));
  if (!udev_device_get_parent(tty) || syspath.find("/devices/virtual/") != std::string::npos) return false;
  const std::string name = Text(udev_device_get_sysname(tty));
  if (name.rfind("ttyS", 0) == 0 && Attribute(tty, "type") == "0") return false;
  device->path = node;
  device->stable_name = StableLink(tty);
  device->driver = FirstOf({Property(tty, "ID_USB_DRIVER"), DriverAbove(tty)});
  udev_device* usb = udev_device_get_parent_with_subsystem_devtype(tty, "usb", "usb_device");
  device->usb = usb != nullptr || Property(tty, "ID_BUS") == "usb";
  const std::string usb_maker = usb ? Attribute(usb, "manufacturer") : "";
  const std::string usb_product = usb ? Attribute(usb, "product") : "";
  device->maker = FirstOf({Property(tty, "ID_VENDOR_FROM_DATABASE"), usb_maker, Property(tty, "ID_VENDOR")});
  device->product = FirstOf({Property(tty, "ID_MODEL_FROM_DATABASE"), usb_product, Property(tty, "ID_MODEL")});
  device->vendor_id = FirstOf({Property(tty, "ID_VENDOR_ID"), usb ? Attribute(usb, "idVendor") : ""});
  device->product_id = FirstOf({Property(tty, "ID_MODEL_ID"), usb ? Attribute(usb, "idProduct") : ""});
  device->serial_number = FirstOf({Property(tty, "ID_SERIAL_SHORT"), usb ? Attribute(usb, "serial") : ""});
  return true;
}

// Sorts ttyUSB10 after ttyUSB9: the name's letters, then its number.
std::tuple<bool, std::string, long> SortKey(const SerialDevice& device) {
  std::string_view name = device.path;
  std::size_t digits = name.find_last_not_of("0123456789") + 1;
  long number = digits < name.size() && name.size() - digits <= 9
                    ? std::strtol(std::string(name.substr(digits)).c_str(), nullptr, 10)
                    : -1;
  return {!device.usb, std::string(name.substr(0, digits)), number};
}

}  // namespace

std::vector<SerialDevice> ListSerialDevices() {
  std::vector<SerialDevice> devices;
  UdevHandle udev(udev_new());
  if (!udev) return devices;
  UdevEnumerateHandle scan(udev_enumerate_new(udev.get()));
  if (!scan) return devices;
  udev_enumerate_add_match_subsystem(scan.get(), "tty");
  udev_enumerate_scan_devices(scan.get());
  udev_list_entry* entry = nullptr;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(scan.get())) {
    UdevDeviceHandle tty(udev_device_new_from_syspath(udev.get(), udev_list_entry_get_name(entry)));
    SerialDevice device;
    if (tty && Describe(tty.get(), &device)) devices.push_back(std::move(device));
  }
  std::sort(devices.begin(), devices.end(),
            [](const SerialDevice& a, const SerialDevice& b) { return SortKey(a) < SortKey(b); });
  return devices;
}

}  // namespace pqv

namespace pqv {

bool OpensPort(const std::string& opened, const SerialDevice& port) {
  if (opened == port.path || (!port.stable_name.empty() && opened == port.stable_name)) return true;
  // Another link to it (by-path, one of the user's own): followed one step,
  // as udev makes them, without realpath (which umockdev's tree cannot take).
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path link = opened;
  const fs::path target = fs::read_symlink(link, error);
  if (error) return false;
  return (link.parent_path() / target).lexically_normal() == fs::path(port.path).lexically_normal();
}

bool DevicePresent(const std::string& opened, const std::vector<SerialDevice>& present) {
  for (const SerialDevice& port : present) {
    if (OpensPort(opened, port)) return true;
  }
  std::error_code error;
  return std::filesystem::exists(opened, error);
}

}  // namespace pqv
