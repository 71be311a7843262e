// The line settings in terms of a POSIX terminal's attributes.
#pragma once

#include <termios.h>

#include "serial/serial_port.h"

namespace pqv {

// Writes the baud rate, data bits, parity and stop bits into tio and makes the
// line carry raw bytes: no echo, no line-end translation, no signal or editing
// characters, no output processing, no parity marks in the data, receiver on,
// modem status lines ignored. Flow control (CRTSCTS, IXON, IXOFF, IXANY), the
// parity check switch and everything else stay as they were. False, with tio
// unchanged, for a baud rate that has no terminal speed.
bool EncodeLineSettings(const LineSettings& settings, termios* tio);

// The four line settings that tio holds. A speed without a baud rate of ours
// reads as 0.
LineSettings DecodeLineSettings(const termios& tio);

}  // namespace pqv
