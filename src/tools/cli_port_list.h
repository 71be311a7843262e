// The lines of pqv120-cli ports about the ports present, and its --watch.
#pragma once

#include <string>
#include <vector>

#include "serial/com_port_names.h"
#include "serial/serial_devices.h"

namespace pqv::cli {

// A port as the list shows it, for instance
//   /dev/ttyUSB0  QinHeng Electronics CH340 serial converter  <- COM1
//       /dev/serial/by-id/usb-1a86_USB_Serial-if00-port0
//       USB 1a86:7523, driver ch341
// choices: the device each of COM1 to COM6 opens now.
std::string PortListEntry(const SerialDevice& device, const std::vector<ComPortChoice>& choices);

// A line for every port that comes or goes, until Ctrl-C; the exit status.
int WatchPorts();

}  // namespace pqv::cli
