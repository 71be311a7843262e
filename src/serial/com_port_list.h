// The COM ports Windows has, as its Device Manager shows them (Windows only:
// com_port_list_win32.cpp).
#pragma once

#include <string>
#include <vector>

namespace pqv {

struct PresentComPort {
  std::string name;           // "COM3"
  std::string friendly_name;  // "USB Serial Port (COM3)"; empty when the system gives none
  std::string device;         // the kernel's device, for instance \Device\Serial0
};

// The ports in the system's list of serial ports (HARDWARE\DEVICEMAP\SERIALCOMM),
// in the order of their numbers, each with the name its driver gives it.
std::vector<PresentComPort> ListPresentComPorts();

}  // namespace pqv
