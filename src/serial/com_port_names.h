// The program's names of the serial ports, COM1 to COM6, and the device each opens.
#pragma once

#include <string>

namespace pqv {

// "COM1" .. "COM6" for index 0 .. 5; empty for any other index.
std::string ComPortName(int index);

// Where the device of a COM name came from.
enum class ComPortSource { kEnvironment, kMapping, kDefault };

struct ComPortChoice {
  std::string device;  // empty for an index outside 0 .. 5
  ComPortSource source = ComPortSource::kDefault;
};

// The device that COM<index+1> opens: the environment variable
// PQV120_COM<index+1> when it is set and not empty (tests and the simulator
// attach through it), else the platform's own choice (below).
ComPortChoice ChooseComPortDevice(int index);
std::string ComPortDevice(int index);

// The platform's device for COM<index+1>, index 0 .. 5: the user's port
// mapping (serial/port_mapping.h), else /dev/ttyS<index> on Linux and the
// system's own \\.\COMn on Windows (port_mapping_posix.cpp, _win32.cpp).
ComPortChoice PlatformComPortDevice(int index);

}  // namespace pqv
