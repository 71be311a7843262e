// What a UART receiver makes of bytes that a sender put on the line, when
// the two are set alike or not: the sender's bits at its own rate, sampled at
// the receiver's. The receiver works as a 16550 does: it takes the line going
// low as a start bit, samples each bit in its middle at its own rate, checks
// the parity bit and the stop bit, counts a frame whose bits are all low as a
// break, and after a frame whose stop bit is low takes that low as the next
// start bit. Parity: even sets the bit so that the ones are even in number.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "serial/serial_port.h"

namespace pqv::test {

struct UartByte {
  char byte;
  bool framing_error;
  bool parity_error;
  bool brk;
  double at;  // seconds after the first start bit: the moment of the stop bit's sample
};

inline int Ones(unsigned value) {
  int ones = 0;
  for (; value; value &= value - 1) ++ones;
  return ones;
}

// The line's level from the sender sending bytes from time 0, back to back
// or with idle_bits of pause after each.
class UartWave {
 public:
  UartWave(std::string_view bytes, const LineSettings& sender, int idle_bits = 0) : bit_(1.0 / sender.baud) {
    for (char c : bytes) {
      const unsigned byte = static_cast<unsigned char>(c) & ((1u << sender.data_bits) - 1);
      bits_.push_back(0);
      for (int i = 0; i < sender.data_bits; ++i) bits_.push_back((byte >> i) & 1);
      if (sender.parity != 0) bits_.push_back(static_cast<char>((Ones(byte) % 2 == 1) == (sender.parity == 2)));
      for (int i = 0; i < (sender.stop_bits == 2 ? 2 : 1) + idle_bits; ++i) bits_.push_back(1);
    }
  }
  int Level(double t) const {
    if (t < 0) return 1;
    const auto index = static_cast<std::size_t>(t / bit_);
    return index < bits_.size() ? bits_[index] : 1;
  }
  // The first moment at or after t where the line goes from high to low; a
  // negative time when it never does.
  double NextFall(double t) const {
    auto index = static_cast<std::size_t>(std::max(t, 0.0) / bit_);
    for (; index < bits_.size(); ++index) {
      const double at = static_cast<double>(index) * bit_;
      if (at >= t && bits_[index] == 0 && (index == 0 || bits_[index - 1] == 1)) return at;
    }
    return -1;
  }
  double Duration() const { return static_cast<double>(bits_.size()) * bit_; }

 private:
  double bit_;
  std::vector<char> bits_;
};

inline std::vector<UartByte> ReceiveAsUart(std::string_view bytes, const LineSettings& sender,
                                           const LineSettings& receiver, int idle_bits = 0) {
  const UartWave wave(bytes, sender, idle_bits);
  const double bit = 1.0 / receiver.baud;
  std::vector<UartByte> received;
  double start = wave.NextFall(0);
  while (start >= 0) {
    // The start bit must still be low in its middle, else the fall was noise.
    if (wave.Level(start + bit / 2) != 0) {
      start = wave.NextFall(start + bit / 2);
      continue;
    }
    double sample = start + bit / 2;
    unsigned byte = 0;
    int low = 0, count = 0;
    for (int i = 0; i < receiver.data_bits; ++i) {
      sample += bit;
      const int level = wave.Level(sample);
      byte |= static_cast<unsigned>(level) << i;
      low += level == 0, ++count;
    }
    bool parity_error = false;
    if (receiver.parity != 0) {
      sample += bit;
      const int level = wave.Level(sample);
      parity_error = level != static_cast<int>((Ones(byte) % 2 == 1) == (receiver.parity == 2));
      low += level == 0, ++count;
    }
    sample += bit;
    const bool stop_low = wave.Level(sample) == 0;
    const bool brk = stop_low && low == count;
    received.push_back({static_cast<char>(byte), stop_low && !brk, parity_error && !brk, brk, sample});
    if (brk) {
      start = wave.NextFall(sample);
    } else if (stop_low) {
      start = sample - bit / 2;  // the low stop bit taken as the next start bit
    } else {
      start = wave.NextFall(sample);
    }
  }
  return received;
}

}  // namespace pqv::test
