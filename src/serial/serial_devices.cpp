#include "serial/serial_devices.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <utility>

namespace pqv {
namespace {

namespace fs = std::filesystem;

// The first line of a sysfs attribute, trimmed, with any control character
// made a space; empty when the attribute is not there.
std::string ReadAttribute(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) return {};
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  }
  std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// True when dir lies inside top (and is not top itself).
bool Below(const fs::path& dir, const fs::path& top) {
  auto [top_end, dir_at] = std::mismatch(top.begin(), top.end(), dir.begin(), dir.end());
  return top_end == top.end() && dir_at != dir.end();
}

// The driver that serves the device: the first one on the way up from the
// tty's device that is not the kernel's generic serial layer (which newer
// kernels put between a UART and its tty).
std::string DriverOf(fs::path dir, const fs::path& top) {
  for (; Below(dir, top); dir = dir.parent_path()) {
    std::error_code error;
    fs::path driver = fs::canonical(dir / "driver", error);
    if (error) continue;
    // .../bus/<bus>/drivers/<driver>
    if (driver.parent_path().parent_path().filename() != "serial-base") return driver.filename().string();
  }
  return {};
}

// The USB device above the tty's device, when there is one.
void AddUsbDetails(fs::path dir, const fs::path& top, SerialDevice* device) {
  for (; Below(dir, top); dir = dir.parent_path()) {
    std::error_code error;
    if (!fs::exists(dir / "idVendor", error)) continue;
    device->vendor_id = ReadAttribute(dir / "idVendor");
    device->product_id = ReadAttribute(dir / "idProduct");
    device->manufacturer = ReadAttribute(dir / "manufacturer");
    device->product = ReadAttribute(dir / "product");
    device->serial_number = ReadAttribute(dir / "serial");
    return;
  }
}

// Fills in what sysfs says about the tty of that name. False when sysfs
// reports that no UART is behind it.
bool AddSysfsDetails(const fs::path& sys, const std::string& tty, SerialDevice* device) {
  const fs::path entry = sys / "class" / "tty" / tty;
  if (ReadAttribute(entry / "type") == "0") return false;
  std::error_code error;
  const fs::path top = fs::canonical(sys, error);
  if (error) return true;
  const fs::path hardware = fs::canonical(entry / "device", error);
  if (error) return true;
  device->driver = DriverOf(hardware, top);
  AddUsbDetails(hardware, top, device);
  return true;
}

// The number after prefix when name is prefix followed by digits alone; -1
// otherwise.
long NumberAfter(const std::string& name, std::string_view prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
  std::string_view digits = std::string_view(name).substr(prefix.size());
  if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos) return -1;
  return std::strtol(std::string(digits).c_str(), nullptr, 10);
}

// The entries of a folder, without failing when it is not there.
std::vector<fs::path> EntriesOf(const fs::path& folder) {
  std::vector<fs::path> entries;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    entries.push_back(it->path());
  }
  return entries;
}

void AddById(const DeviceRoots& roots, std::vector<SerialDevice>* devices) {
  std::vector<fs::path> links = EntriesOf(fs::path(roots.dev) / "serial" / "by-id");
  std::sort(links.begin(), links.end());
  for (const fs::path& link : links) {
    std::error_code error;
    fs::path target = fs::canonical(link, error);
    if (error) continue;  // a link left behind by an adapter that is gone
    SerialDevice device;
    device.path = link.string();
    device.target = target.string();
    AddSysfsDetails(roots.sys, target.filename().string(), &device);
    devices->push_back(std::move(device));
  }
}

void AddNumbered(const DeviceRoots& roots, std::string_view prefix, const std::vector<fs::path>& dev_entries,
                 std::vector<SerialDevice>* devices) {
  std::vector<std::pair<long, std::string>> found;
  for (const fs::path& entry : dev_entries) {
    std::string name = entry.filename().string();
    long number = NumberAfter(name, prefix);
    if (number >= 0) found.emplace_back(number, name);
  }
  std::sort(found.begin(), found.end());
  for (const auto& [number, name] : found) {
    SerialDevice device;
    device.path = (fs::path(roots.dev) / name).string();
    if (AddSysfsDetails(roots.sys, name, &device)) devices->push_back(std::move(device));
  }
}

}  // namespace

std::vector<SerialDevice> ListSerialDevices(const DeviceRoots& roots) {
  std::vector<SerialDevice> devices;
  AddById(roots, &devices);
  const std::vector<fs::path> dev_entries = EntriesOf(roots.dev);
  for (std::string_view prefix : {"ttyUSB", "ttyACM", "ttyS"}) {
    AddNumbered(roots, prefix, dev_entries, &devices);
  }
  return devices;
}

std::string DescribeSerialDevice(const SerialDevice& device) {
  std::string name = device.manufacturer;
  if (!device.product.empty()) name += (name.empty() ? "" : " ") + device.product;
  std::string facts;
  auto add = [&facts](const std::string& fact) { facts += (facts.empty() ? "" : ", ") + fact; };
  if (!device.vendor_id.empty()) add("USB " + device.vendor_id + ":" + device.product_id);
  if (!device.serial_number.empty()) add("serial " + device.serial_number);
  if (!device.driver.empty()) add("driver " + device.driver);
  if (name.empty()) return facts;
  return facts.empty() ? name : name + " (" + facts + ")";
}

}  // namespace pqv
