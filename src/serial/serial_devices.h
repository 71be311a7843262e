// The serial ports present, with what the system says about each, so that
// the user can tell which one the instrument's cable is. Linux asks udev's
// device database (serial_devices_posix.cpp), Windows the Device Manager's
// lists through SetupAPI (serial_devices_win32.cpp).
#pragma once

#include <string>
#include <vector>

namespace pqv {

struct SerialDevice {
  std::string path{};         // what to open: /dev/ttyUSB0; on Windows COM9
  std::string stable_name{};  // a name that stays when the adapter is plugged in elsewhere:
                            // its /dev/serial/by-id link, on Windows its identity
                            // (device instance path); empty when there is none
  std::string friendly_name{};  // as the system shows the port: "USB-SERIAL CH340 (COM9)"
  std::string maker{};          // "QinHeng Electronics"
  std::string product{};        // "CH340 serial converter"
  std::string driver{};         // the kernel's or Windows' driver: ch341, ftdi_sio, CH341SER
  std::string vendor_id{};      // of a USB adapter, "1a86"; empty otherwise
  std::string product_id{};     // "7523"
  std::string serial_number{};
  bool usb = false;  // an adapter on the USB
};

// The ports present, USB adapters first, each group in the order of its
// names' numbers. Linux: every tty that has hardware behind it (a /dev/ttyS*
// whose UART type is 0 is a placeholder the kernel keeps, and is left out).
std::vector<SerialDevice> ListSerialDevices();

// The name to show for the device: its friendly name, else maker and product,
// for instance "QinHeng Electronics CH340 serial converter"; empty when the
// system says nothing about it.
std::string SerialDeviceName(const SerialDevice& device);

// One line about the device, for instance
//   FTDI FT232R USB UART (USB 0403:6001, serial A50285BI, driver ftdi_sio)
//   driver serial
// Empty when nothing is known. The path and stable name are not part of it.
std::string DescribeSerialDevice(const SerialDevice& device);

// Whether opening `opened` (the device a COM name's choice gives) opens the
// port: its path or stable name, on Linux also a link that leads to it, on
// Windows its \\.\COMn.
bool OpensPort(const std::string& opened, const SerialDevice& port);

// Whether `opened` can be opened now: one of the ports present, or on Linux
// any device file that is there (a pseudo-terminal).
bool DevicePresent(const std::string& opened, const std::vector<SerialDevice>& present);

// The one USB adapter among the ports; nullptr when there is none or more.
const SerialDevice* OnlyAdapter(const std::vector<SerialDevice>& ports);

// The name a mapping stores for the device: its stable name where it has one.
inline const std::string& MappingNameOf(const SerialDevice& device) {
  return device.stable_name.empty() ? device.path : device.stable_name;
}

}  // namespace pqv
