// The control bytes of the serial line, in both directions: the framing of an
// upload line, the answers, the download's handshake and end bytes.
#pragma once

namespace pqv::wire {

inline constexpr char kNul = '\x00';
inline constexpr char kStx = '\x02';
inline constexpr char kEtx = '\x03';
inline constexpr char kEot = '\x04';
inline constexpr char kEnq = '\x05';
inline constexpr char kAck = '\x06';
inline constexpr char kLf = '\x0A';
inline constexpr char kCr = '\x0D';
inline constexpr char kNak = '\x15';

}  // namespace pqv::wire
