// The per-user mapping of COM1 .. COM6 to devices: on Linux to the serial
// devices (which have no COM names), on Windows to any COM port present or to
// a USB adapter by its identity, which stays when Windows gives the adapter
// another number. It lives in a small text file of its own, apart from the
// communication settings:
//
//   # comment lines and any line this program does not know are kept
//   COM1=/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0
//   COM3=/dev/ttyUSB1
//
// or on Windows
//
//   COM1=USB\VID_1A86&PID_7523\5&2C1A5F4&0&2
//   COM2=COM9
//
// A COM name without a line (or with an empty value) uses the platform's
// default device. The platform's parts are in port_mapping_posix.cpp and
// port_mapping_win32.cpp.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "serial/serial_devices.h"

namespace pqv {

inline constexpr int kComPortCount = 6;

// Index 0 is COM1; an empty entry has no mapping.
using PortMapping = std::array<std::string, kComPortCount>;

// 0 .. 5 for "COM1" .. "COM6" (in any case); -1 for anything else.
int ComPortIndex(std::string_view name);

// Linux: $XDG_CONFIG_HOME/Orvantis/pqv120-ports.conf, else
// $HOME/.config/Orvantis/pqv120-ports.conf. Windows: the same file name in
// %APPDATA%\Orvantis (the user's roaming application data, beside the
// settings). UTF-8; empty when the system names no such folder.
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

// Whether device can be stored, without control characters: on Linux an
// absolute path (a relative one would depend on the folder the program was
// started in); on Windows a COM name (COM9), a device path (\\.\COM9) or an
// adapter's identity (a device instance path, USB\VID_...). Otherwise false,
// with the problem in *problem.
bool CheckMappedDevice(const std::string& device, std::string* problem);

// What a Windows mapping entry opens among the ports present: a COM name its
// device path (COM9 -> \\.\COM9), a device path itself, an identity the
// device path of the present port with that identity (in any case), and an
// identity that no present port has nothing (empty).
std::string WindowsPortDevice(std::string_view entry, const std::vector<SerialDevice>& present);

// "COM" and a number from 1 to 255, in any case.
bool IsWindowsComName(std::string_view name);

// Reads the mapping. A missing file is an empty mapping, not a failure.
bool LoadPortMapping(const std::string& path, PortMapping* mapping, std::string* reason);

// Writes the mapping, keeping the file's other lines. The new text goes to a
// temporary file beside it first, which then replaces the file in one step,
// so that a crash or a full disk never leaves a half-written mapping.
// Creates the folder when needed; a symbolic link is followed, not replaced.
bool SavePortMapping(const std::string& path, const PortMapping& mapping, std::string* reason);

// The device COM<index+1> opens without a mapping, as the user knows it:
// /dev/ttyS0 on Linux, COM1 on Windows.
std::string DefaultComDeviceName(int index);
// What a valid entry looks like, in the chosen language.
std::string MappedDeviceAdvice();

// The platform's side of the file: open a UTF-8 path, and a file's bytes
// through to the disk.
std::FILE* OpenMappingFile(const std::string& path, const char* mode);
bool SyncMappingFile(std::FILE* file);

}  // namespace pqv
