// What each of COM1 to COM6 opens now, in a line the 通讯参数 dialog shows
// beside its button: "/dev/ttyUSB0: QinHeng Electronics CH340 serial converter",
// "/dev/ttyS2: 目前没有这个设备".
#pragma once

#include <QString>
#include <array>
#include <vector>

#include "serial/serial_devices.h"

namespace pqv {

std::array<QString, 6> ComPortNotes(const std::vector<SerialDevice>& present);

}  // namespace pqv
