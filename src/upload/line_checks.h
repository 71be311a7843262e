// The checks of one upload line as the instruments read them: the TQX100's
// sequence digit and XOR check and the TQX200/250's sum byte. Shared by the
// transmitter and by the simulator that checks what it receives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/wire_bytes.h"

namespace pqv {

// The TQX100 sequence digit for a counter value (0 or more): "0" to "9", the
// counter modulo 10.
char SequenceDigit(std::int32_t counter);

// The TQX100 check field of bytes (the record with its sequence digit): the
// XOR of all bytes taken as a signed 8-bit value, written with "%d" and padded
// in front with "00" (one character) or "0" (two). Below 0x80 that is three
// decimal digits ("080"); above, "-56" for 0xC8, "0-5" for 0xFB, "-128" for 0x80.
std::string XorCheckField(std::string_view bytes);

// The TQX200/250 check byte of bytes (the record with its comma): the sum of
// all bytes as unsigned values, modulo 256.
char SumCheckByte(std::string_view bytes);

}  // namespace pqv
