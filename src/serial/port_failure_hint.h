// What the user sees beside "无法创建通讯口!": which port, which device and
// the operating system's reason, and on a line of its own what to do about it.
#pragma once

#include <string>

#include "serial/serial_port.h"

namespace pqv {

// The menu item that edits the port mapping, as the hints name it.
inline constexpr const char* kPortMappingMenuName = "“通讯”菜单中的“串口映射”";

// port_name: "COM3"; choice: the device it was to open and where that came
// from; reason and error: as SerialPort::Open gave them. For instance
//   COM3 (/dev/ttyS2: No such file or directory)
//   找不到该设备:请检查数据线,并在“通讯”菜单中的“串口映射”里为COM3选择设备 ...
// A failure the user can do nothing about gets no hint line.
std::string PortOpenFailureDetail(const std::string& port_name, const ComPortChoice& choice,
                                  const std::string& reason, PortOpenError error);

}  // namespace pqv
