// The ports present as udev knows them, and their coming and going, in a
// device tree that umockdev simulates.
#include <gtest/gtest.h>

#include "serial/port_watch.h"
#include "serial/serial_devices.h"
#include "serial/testing/mock_adapters.h"

namespace pqv {
namespace {

using test::kCh340;
using test::kFtdi;
using test::kPl2303;
using test::MockDeviceTree;

// "path | stable name | description" of each port.
std::vector<std::string> Listed() {
  std::vector<std::string> lines;
  for (const SerialDevice& device : ListSerialDevices()) {
    lines.push_back(device.path + " | " + device.stable_name + " | " + DescribeSerialDevice(device) +
                    (device.usb ? " | usb" : ""));
  }
  return lines;
}

TEST(SerialDevicesUdev, ListsEachPortWithItsNameMakerAndById) {
  MockDeviceTree tree;
  tree.AddBuiltInPorts();
  tree.Plug(kFtdi);
  tree.Plug(kCh340);
  tree.Plug(kPl2303);
  const std::vector<std::string> expected = {
      "/dev/ttyUSB0 | /dev/serial/by-id/usb-1a86_USB_Serial-if00-port0 | "
      "QinHeng Electronics CH340 serial converter (USB 1a86:7523, driver ch341) | usb",
      "/dev/ttyUSB1 | /dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0 | "
      "Prolific Technology, Inc. PL2303 Serial Port / Mobile Action MA-8910P (USB 067b:2303, driver pl2303) | usb",
      "/dev/ttyUSB2 | /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0 | "
      "Future Technology Devices International, Ltd FT232 Serial (UART) IC "
      "(USB 0403:6001, serial A50285BI, driver ftdi_sio) | usb",
      // The PC's own port; its placeholder sibling and the virtual terminal are left out.
      "/dev/ttyS0 |  | driver serial",
  };
  EXPECT_EQ(Listed(), expected);
}

TEST(SerialDevicesUdev, AnEmptyTreeListsNothing) {
  MockDeviceTree tree;
  EXPECT_TRUE(ListSerialDevices().empty());
}

TEST(SerialDevicesUdev, TheWatchHearsAdaptersComeAndGo) {
  MockDeviceTree tree;
  std::string reason;
  std::unique_ptr<PortWatch> watch = PortWatch::Start(&reason);
  ASSERT_TRUE(watch) << reason;
  EXPECT_GE(watch->Descriptor(), 0);
  EXPECT_FALSE(watch->Wait(0));

  tree.Plug(kCh340);
  EXPECT_TRUE(watch->Wait(2000));
  ASSERT_EQ(ListSerialDevices().size(), 1u);
  tree.Unplug(kCh340);
  EXPECT_TRUE(watch->Wait(2000));
  EXPECT_TRUE(ListSerialDevices().empty());
  EXPECT_FALSE(watch->Wait(0));
}

}  // namespace
}  // namespace pqv
