// What the user sees beside "无法创建通讯口!": which port and, in words of our
// own, why it failed and what to do about it; the operating system's own text
// follows on a line of its own.
#pragma once

#include <string>

#include "core/language_text.h"
#include "serial/com_port_names.h"
#include "serial/serial_devices.h"
#include "serial/serial_port.h"

namespace pqv {

// The menu item that edits the port mapping, as the hints name it.
inline constexpr Text kPortMappingMenuName{"the window's menu “通讯” under “串口映射”", "“通讯”菜单中的“串口映射”"};

// The last line of a detail: the operating system's words, as it gave them.
std::string SystemTextLine(const std::string& system_text);

// port_name: "COM3"; choice: the device it was to open and where that came
// from; reason and error: as SerialPort::Open gave them. For instance
//   COM3: 找不到该设备
//   请检查数据线是否插好,并在“通讯”菜单中的“串口映射”里为COM3选择设备 ...
//   系统信息: /dev/ttyS2: No such file or directory
// A failure the user can do nothing about gets no line of what to do. A
// device that is missing names the USB adapters among present (the port is
// likely to be one of them) and, when there is one, how to map the port to it;
// nothing is mapped, and no other port opened, without the user's word.
std::string PortOpenFailureDetail(const std::string& port_name, const ComPortChoice& choice,
                                  const std::string& reason, PortOpenError error,
                                  const std::vector<SerialDevice>& present = {});

}  // namespace pqv
