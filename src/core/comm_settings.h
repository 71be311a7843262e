// The eight communication settings, stored as indices exactly as the dialog and
// the per-user store hold them. Values outside the dialog's ranges are kept as
// they are; the port set-up says what each one means on the line.
#pragma once

#include <cstdint>

namespace pqv {

struct CommSettings {
  std::int32_t port = 0;      // 0..5 = COM1..COM6
  std::int32_t protocol = 0;  // 1 = Ack/Nak, anything else = none
  std::int32_t timeout = 10;  // time-out of each read and write, seconds; 0 waits without limit
  std::int32_t baudrate = 0;  // 0..7 = 1200 .. 115200
  std::int32_t bytesize = 1;  // 0 = 7 data bits, otherwise 8
  std::int32_t stopbits = 0;  // 1 = two, otherwise one
  std::int32_t parity = 0;    // 1 = odd, 2 = even, otherwise none
  std::uint32_t delay = 800;  // pause between lines sent, milliseconds

  bool AckNak() const { return protocol == 1; }
  friend bool operator==(const CommSettings&, const CommSettings&) = default;
};

}  // namespace pqv
