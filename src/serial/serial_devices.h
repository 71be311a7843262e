// The serial devices present on a Linux system, with what the kernel says
// about each, so that the user can tell which one the instrument's cable is.
#pragma once

#include <string>
#include <vector>

namespace pqv {

struct SerialDevice {
  std::string path;    // what to open: /dev/ttyUSB0, /dev/serial/by-id/usb-...
  std::string target;  // for a /dev/serial/by-id link: the device it leads to
  std::string driver;  // the kernel driver, for instance ftdi_sio, cdc_acm, serial
  // Of a USB adapter, as the adapter reports them; empty otherwise.
  std::string vendor_id;   // "0403"
  std::string product_id;  // "6001"
  std::string manufacturer;
  std::string product;
  std::string serial_number;
};

// Where the system's device files and its sysfs tree are; another place for
// an image of a system (or a test's fake tree).
struct DeviceRoots {
  std::string dev = "/dev";
  std::string sys = "/sys";
};

// In this order: the /dev/serial/by-id links (names that stay when the cable
// is plugged in elsewhere), then /dev/ttyUSB*, /dev/ttyACM* and /dev/ttyS*,
// each group in the order of its numbers. The kernel keeps a /dev/ttyS* for
// every port it could drive, hardware or not; one whose sysfs entry reports
// no UART behind it (port type 0) is left out. A by-id link that leads
// nowhere is left out too.
std::vector<SerialDevice> ListSerialDevices(const DeviceRoots& roots = {});

// One line about the device, for instance
//   FTDI FT232R USB UART (USB 0403:6001, serial A50285BI, driver ftdi_sio)
//   driver serial
// Empty when nothing is known. The path and target are not part of it.
std::string DescribeSerialDevice(const SerialDevice& device);

}  // namespace pqv
