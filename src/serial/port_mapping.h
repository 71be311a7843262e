// The per-user mapping of COM1 .. COM6 to devices, for platforms whose serial
// ports have no COM names of their own. It lives in a small text file of its
// own, apart from the communication settings:
//
//   # comment lines and any line this program does not know are kept
//   COM1=/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0
//   COM3=/dev/ttyUSB1
//
// A COM name without a line (or with an empty value) uses the platform's
// default device.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace pqv {

inline constexpr int kComPortCount = 6;

// Index 0 is COM1; an empty entry has no mapping.
using PortMapping = std::array<std::string, kComPortCount>;

// True where the mapping is needed: on Windows "COM1" is itself the device.
constexpr bool PortMappingApplies() {
#ifdef _WIN32
  return false;
#else
  return true;
#endif
}

// 0 .. 5 for "COM1" .. "COM6" (in any case); -1 for anything else.
int ComPortIndex(std::string_view name);

// $XDG_CONFIG_HOME/Orvantis/pqv120-ports.conf, else
// $HOME/.config/Orvantis/pqv120-ports.conf; empty when neither is known.
std::string PortMappingPath();

// The mapping a file's text gives. For a COM name given twice the last line
// wins; lines of any other kind are ignored.
PortMapping ParsePortMapping(std::string_view text);

// The file's text after saving mapping over old_text: each COM line is
// rewritten in place (or dropped when its entry is empty or it repeats a COM
// name), every other line is kept as it was, and the mappings the old text
// lacked are added at the end. A new file starts with a comment saying what
// it is.
std::string UpdatePortMappingText(std::string_view old_text, const PortMapping& mapping);

// Whether device can be stored: an absolute path without control characters
// (a relative one would depend on the folder the program was started in).
// Otherwise false, with the problem in *problem.
bool CheckMappedDevice(const std::string& device, std::string* problem);

// Reads the mapping. A missing file is an empty mapping, not a failure.
bool LoadPortMapping(const std::string& path, PortMapping* mapping, std::string* reason);

// Writes the mapping, keeping the file's other lines. The new text goes to a
// temporary file beside it first, which then replaces the file in one step,
// so that a crash or a full disk never leaves a half-written mapping.
// Creates the folder when needed; a symbolic link is followed, not replaced.
bool SavePortMapping(const std::string& path, const PortMapping& mapping, std::string* reason);

}  // namespace pqv
