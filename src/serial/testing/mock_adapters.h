// USB serial adapters in umockdev's simulated device tree, for the tests that
// run under umockdev-wrapper. Each adapter is the USB device, its interface
// with the driver, and the tty with the properties udev gives it; the
// properties were written by hand after what `udevadm info` shows for such
// adapters (names from the USB ID database, the by-id link udev makes).
#pragma once

#include <umockdev.h>

#include <gtest/gtest.h>

#include <string>

namespace pqv::test {

struct MockAdapter {
  std::string usb_path;  // under /sys/devices, of the USB device: the tty is below it
  std::string tty;       // ttyUSB0
  std::string vendor_id, product_id;
  std::string maker, product;  // as the USB ID database names them
  std::string driver;
  std::string serial;  // empty: the adapter has none
  std::string by_id;
};

inline const MockAdapter kCh340{"/devices/pci0000:00/0000:00:14.0/usb1/1-2",
                                "ttyUSB0",
                                "1a86",
                                "7523",
                                "QinHeng Electronics",
                                "CH340 serial converter",
                                "ch341",
                                "",
                                "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0"};
inline const MockAdapter kPl2303{"/devices/pci0000:00/0000:00:14.0/usb1/1-3",
                                 "ttyUSB1",
                                 "067b",
                                 "2303",
                                 "Prolific Technology, Inc.",
                                 "PL2303 Serial Port / Mobile Action MA-8910P",
                                 "pl2303",
                                 "",
                                 "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0"};
inline const MockAdapter kFtdi{"/devices/pci0000:00/0000:00:14.0/usb1/1-4",
                               "ttyUSB2",
                               "0403",
                               "6001",
                               "Future Technology Devices International, Ltd",
                               "FT232 Serial (UART) IC",
                               "ftdi_sio",
                               "A50285BI",
                               "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"};

// The tty's path in the tree.
inline std::string TtyPath(const MockAdapter& a) { return "/sys" + a.usb_path + "/" + a.usb_path.substr(a.usb_path.rfind('/') + 1) + ":1.0/" + a.tty + "/tty/" + a.tty; }

class MockDeviceTree {
 public:
  MockDeviceTree() : bed_(umockdev_testbed_new()) {
    EXPECT_TRUE(umockdev_in_mock_environment()) << "run under umockdev-wrapper";
  }
  ~MockDeviceTree() { g_object_unref(bed_); }
  MockDeviceTree(const MockDeviceTree&) = delete;
  MockDeviceTree& operator=(const MockDeviceTree&) = delete;

  // Adds a device in umockdev's text form; with announce, udev's monitors hear of it.
  void Add(const std::string& description) {
    GError* error = nullptr;
    EXPECT_TRUE(umockdev_testbed_add_from_string(bed_, description.c_str(), &error))
        << (error ? error->message : "") << "\n" << description;
    if (error) g_error_free(error);
  }
  void Plug(const MockAdapter& a) {
    const std::string interface = a.usb_path + "/" + a.usb_path.substr(a.usb_path.rfind('/') + 1) + ":1.0";
    std::string usb = "P: " + a.usb_path + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DRIVER=usb\n" +
                      "A: idVendor=" + a.vendor_id + "\nA: idProduct=" + a.product_id + "\n";
    if (!a.serial.empty()) usb += "A: serial=" + a.serial + "\n";
    Add(usb);
    Add("P: " + interface + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\nE: DRIVER=" + a.driver + "\n");
    Add("P: " + interface + "/" + a.tty + "\nE: SUBSYSTEM=usb-serial\nE: DRIVER=" + a.driver + "\n");
    std::string tty = "P: " + TtyPath(a).substr(4) + "\nN: " + a.tty + "\nE: SUBSYSTEM=tty\nE: DEVNAME=/dev/" + a.tty +
                      "\nE: ID_BUS=usb\nE: ID_VENDOR_ID=" + a.vendor_id + "\nE: ID_MODEL_ID=" + a.product_id +
                      "\nE: ID_VENDOR_FROM_DATABASE=" + a.maker + "\nE: ID_MODEL_FROM_DATABASE=" + a.product +
                      "\nE: ID_USB_DRIVER=" + a.driver + "\nE: DEVLINKS=" + a.by_id +
                      " /dev/serial/by-path/pci-0000:00:14.0-usb-0:" + a.usb_path.substr(a.usb_path.rfind('-') + 1) +
                      ":1.0-port0\n";
    if (!a.serial.empty()) tty += "E: ID_SERIAL_SHORT=" + a.serial + "\n";
    Add(tty);
    umockdev_testbed_uevent(bed_, TtyPath(a).c_str(), "add");
  }
  void Unplug(const MockAdapter& a) {
    umockdev_testbed_uevent(bed_, TtyPath(a).c_str(), "remove");
    umockdev_testbed_remove_device(bed_, TtyPath(a).c_str());
  }
  // A PC's own port (type 4: a 16550A) and a placeholder without a UART (type 0).
  void AddBuiltInPorts() {
    Add("P: /devices/pnp0/00:01\nE: SUBSYSTEM=pnp\nE: DRIVER=serial\n");
    Add("P: /devices/pnp0/00:01/tty/ttyS0\nN: ttyS0\nE: SUBSYSTEM=tty\nE: DEVNAME=/dev/ttyS0\nA: type=4\n");
    Add("P: /devices/platform/serial8250\nE: SUBSYSTEM=platform\nE: DRIVER=serial8250\n");
    Add("P: /devices/platform/serial8250/tty/ttyS1\nN: ttyS1\nE: SUBSYSTEM=tty\nE: DEVNAME=/dev/ttyS1\nA: type=0\n");
    // A virtual terminal: no hardware.
    Add("P: /devices/virtual/tty/tty1\nN: tty1\nE: SUBSYSTEM=tty\nE: DEVNAME=/dev/tty1\n");
  }

 private:
  UMockdevTestbed* bed_;
};

}  // namespace pqv::test
