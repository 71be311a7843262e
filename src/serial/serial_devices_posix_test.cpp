#include "serial/serial_devices.h"

#include <gtest/gtest.h>

#include "core/testing/temp_folder.h"

namespace pqv {
namespace {

using test::TempFolder;

// A small system: a PC with one real COM port behind the kernel's generic
// serial layer, a placeholder ttyS, two USB adapters and a USB modem-class
// device, laid out as sysfs lays them out.
class SerialDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"ttyS0", "ttyS1", "ttyS2", "ttyS10", "ttySAC0", "ttyUSB0", "ttyUSB1", "ttyACM0",
                             "tty0", "ttyUSBx"}) {
      root_.Write(std::string("dev/") + name, "");
    }
    root_.Link("dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "../../ttyUSB0");
    root_.Link("dev/serial/by-id/usb-Prolific_USB-Serial_Controller-if00-port0", "../../ttyUSB1");
    root_.Link("dev/serial/by-id/usb-gone-if00-port0", "../../ttyUSB9");

    // ttyS0: a UART on the PNP bus, with the generic serial layer between.
    const std::string pnp = "sys/devices/pnp0/00:01";
    Tty("ttyS0", pnp + "/00:01:0/00:01:0.0", "4");
    Driver(pnp + "/00:01:0/00:01:0.0", "serial-base", "port");
    Driver(pnp + "/00:01:0", "serial-base", "ctrl");
    Driver(pnp, "pnp", "serial");
    // ttyS1: no UART found at its address.
    Tty("ttyS1", "sys/devices/platform/serial8250/serial8250:0/serial8250:0.1", "0");
    Driver("sys/devices/platform/serial8250/serial8250:0/serial8250:0.1", "serial-base", "port");
    // ttyS2 has no sysfs entry at all; ttyS10 one without a device.
    root_.Write("sys/class/tty/ttyS10/type", "4\n");

    const std::string usb = "sys/devices/pci0000:00/0000:00:14.0/usb1";
    UsbDevice(usb + "/1-2", "0403", "6001", "FTDI", "FT232R USB UART", "A50285BI");
    Tty("ttyUSB0", usb + "/1-2/1-2:1.0/ttyUSB0", "");
    Driver(usb + "/1-2/1-2:1.0/ttyUSB0", "usb-serial", "ftdi_sio");
    UsbDevice(usb + "/1-3", "067b", "2303", "", "USB-Serial\tController", "");
    Tty("ttyUSB1", usb + "/1-3/1-3:1.0/ttyUSB1", "");
    Driver(usb + "/1-3/1-3:1.0/ttyUSB1", "usb-serial", "pl2303");
    UsbDevice(usb + "/1-4", "2341", "0043", "Arduino (www.arduino.cc)", "", "85736323838351F0B1A1");
    Tty("ttyACM0", usb + "/1-4/1-4:1.0", "");
    Driver(usb + "/1-4/1-4:1.0", "usb", "cdc_acm");
  }

  // /sys/class/tty/<name> leading to <device>/tty/<name>, with its device
  // link and, when given, the port type.
  void Tty(const std::string& name, const std::string& device, const std::string& type) {
    const std::string entry = device + "/tty/" + name;
    root_.MakeFolder(entry);
    root_.Link("sys/class/tty/" + name, root_ / entry);
    root_.Link(entry + "/device", root_ / device);
    if (!type.empty()) root_.Write(entry + "/type", type + "\n");
  }
  void Driver(const std::string& device, const std::string& bus, const std::string& driver) {
    const std::string at = "sys/bus/" + bus + "/drivers/" + driver;
    root_.MakeFolder(at);
    root_.Link(device + "/driver", root_ / at);
  }
  void UsbDevice(const std::string& at, const std::string& vendor, const std::string& product_id,
                 const std::string& manufacturer, const std::string& product, const std::string& serial) {
    root_.Write(at + "/idVendor", vendor + "\n");
    root_.Write(at + "/idProduct", product_id + "\n");
    if (!manufacturer.empty()) root_.Write(at + "/manufacturer", manufacturer + "\n");
    if (!product.empty()) root_.Write(at + "/product", product + "\n");
    if (!serial.empty()) root_.Write(at + "/serial", serial + "\n");
  }

  // Each device as "path -> target: description", paths relative to the root.
  std::vector<std::string> Listed() {
    std::vector<std::string> lines;
    const std::size_t root_length = root_.Path().size() + 1;
    for (const SerialDevice& device : ListSerialDevices({root_ / "dev", root_ / "sys"})) {
      std::string line = device.path.substr(root_length);
      if (!device.target.empty()) line += " -> " + device.target.substr(root_length);
      lines.push_back(line + ": " + DescribeSerialDevice(device));
    }
    return lines;
  }

  TempFolder root_;
};

TEST_F(SerialDevicesTest, ListsTheDevicesPresentWithWhatTheSystemSays) {
  const std::vector<std::string> expected = {
      "dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0 -> dev/ttyUSB0: "
      "FTDI FT232R USB UART (USB 0403:6001, serial A50285BI, driver ftdi_sio)",
      "dev/serial/by-id/usb-Prolific_USB-Serial_Controller-if00-port0 -> dev/ttyUSB1: "
      "USB-Serial Controller (USB 067b:2303, driver pl2303)",
      "dev/ttyUSB0: FTDI FT232R USB UART (USB 0403:6001, serial A50285BI, driver ftdi_sio)",
      "dev/ttyUSB1: USB-Serial Controller (USB 067b:2303, driver pl2303)",
      "dev/ttyACM0: Arduino (www.arduino.cc) (USB 2341:0043, serial 85736323838351F0B1A1, driver cdc_acm)",
      "dev/ttyS0: driver serial",
      "dev/ttyS2: ",
      "dev/ttyS10: ",
  };
  EXPECT_EQ(Listed(), expected);
}

TEST_F(SerialDevicesTest, AMissingTreeListsNothing) {
  EXPECT_TRUE(ListSerialDevices({root_ / "no-dev", root_ / "sys"}).empty());
  // Without sysfs every numbered device counts, with nothing said about it.
  std::vector<SerialDevice> without_sysfs = ListSerialDevices({root_ / "dev", root_ / "no-sys"});
  ASSERT_EQ(without_sysfs.size(), 9u);
  for (const SerialDevice& device : without_sysfs) EXPECT_EQ(DescribeSerialDevice(device), "") << device.path;
}

TEST(DescribeSerialDevice, SaysWhatIsKnown) {
  SerialDevice device;
  EXPECT_EQ(DescribeSerialDevice(device), "");
  device.manufacturer = "Silicon Labs";
  EXPECT_EQ(DescribeSerialDevice(device), "Silicon Labs");
  device.vendor_id = "10c4";
  device.product_id = "ea60";
  EXPECT_EQ(DescribeSerialDevice(device), "Silicon Labs (USB 10c4:ea60)");
  device.manufacturer.clear();
  device.serial_number = "0001";
  EXPECT_EQ(DescribeSerialDevice(device), "USB 10c4:ea60, serial 0001");
}

}  // namespace
}  // namespace pqv
