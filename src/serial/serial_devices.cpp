/*
 * Turns what is known of a port into text, and picks out the USB adapter when there is just one;
 * empty fields leave no stray space, comma or brackets behind.
 */
#include "serial/serial_devices.h"

namespace pqv {

std::string SerialDeviceName(const SerialDevice& device) {
  if (!device.friendly_name.empty()) return device.friendly_name;
  std::string name = device.maker;
  if (!device.product.empty()) name += (name.empty() ? "" : " ") + device.product;
  return name;
}

std::string DescribeSerialDevice(const SerialDevice& device) {
  const std::string name = SerialDeviceName(device);
  std::string facts;
  auto add = [&facts](const std::string& fact) { facts += (facts.empty() ? "" : ", ") + fact; };
  // The product id depends on the vendor id: without the latter it is not shown.
  if (!device.vendor_id.empty()) add("USB " + device.vendor_id + ":" + device.product_id);
  if (!device.serial_number.empty()) add("serial " + device.serial_number);
  if (!device.driver.empty()) add("driver " + device.driver);
  if (name.empty()) return facts;
  return facts.empty() ? name : name + " (" + facts + ")";
}

// The result points into ports, so it is valid only while that vector lives and is not changed.
const SerialDevice* OnlyAdapter(const std::vector<SerialDevice>& ports) {
  const SerialDevice* adapter = nullptr;
  for (const SerialDevice& port : ports) {
    if (!port.usb) continue;
    if (adapter) return nullptr;
    adapter = &port;
  }
  return adapter;
}

}  // namespace pqv
