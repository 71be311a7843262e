// The line check: from the bytes that arrived and the errors the driver
// counted, which of the line settings is likely wrong. The rule, in order:
//   1. nothing arrived, no error either: the cable, the port or the
//      instrument's sending, not a setting;
//   2. framing errors (or breaks), the bytes are no text (a quarter of them
//      not 7-bit ASCII) and have lost the text's line ends: the baud rate.
//      Long runs of low bits (breaks, bytes such as 00, 80, C0, E0 .. FE) come
//      from bits longer than the receiver's: the instrument's rate is below
//      the one set, otherwise above it;
//   3. framing errors, but text or its line ends: the frame is longer or shorter
//      than set, that is the parity (a parity bit the setting lacks, or one it
//      expects that does not come);
//   4. parity errors alone: the parity. Errors on (nearly) every byte: the
//      other parity; on some: no parity (with 7 data bits set: 8 data bits);
//   5. no error, bytes with the top bit set, and every byte's ones even (or
//      every byte's odd) in number: 7 data bits with even (odd) parity, sent
//      to a receiver set to 8 data bits without parity;
//   6. otherwise the settings fit: no suggestion.
// It changes no setting; a suggestion is for the user to take or leave.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "serial/comm_port_setup.h"
#include "serial/serial_port.h"

namespace pqv {

// What is known of the bytes received, kept as they come.
class LineTally {
 public:
  void Add(char byte);
  void Add(std::string_view text) {
    for (char byte : text) Add(byte);
  }
  std::uint64_t bytes = 0;
  std::uint64_t not_text = 0;      // neither printable ASCII, CR, LF, TAB, nor a byte of GBK text
  std::uint64_t top_bit = 0;       // bytes with the top bit set
  std::uint64_t even_ones = 0;     // bytes whose eight bits hold an even number of ones
  std::uint64_t low_runs = 0;      // 00, 80, C0, E0 .. FE: a long low bit seen from the right
  std::uint64_t ones_even7 = 0;    // of the low seven bits: an even number of ones
  std::uint64_t line_ends = 0;     // LF

 private:
  bool lead_ = false;  // the byte before was a GBK lead byte
};

enum class LineSuspect { kNone, kNothing, kBaudRate, kParity, kDataBits };

struct LineVerdict {
  LineSuspect suspect = LineSuspect::kNone;
  LineSettings suggestion;              // the settings to try; as set when there is none
  std::vector<std::uint32_t> bauds;     // kBaudRate: the rates the timing fits, likeliest first
};

LineVerdict JudgeLine(const LineTally& tally, const LineErrorCounts& errors, const LineSettings& settings);

// In the window's words: "波特率可能不对 (仪器的波特率可能是 9600 或 4800)".
std::string VerdictText(const LineVerdict& verdict);

// The line below 通讯超时 or 通讯失败 when bytes with line errors came:
// "收到 312 字节, 其中 47 个帧错误: 波特率可能不对". Empty when the
// driver counted no error.
std::string LineErrorNote(const LineTally& tally, const LineErrorCounts& errors, const LineSettings& settings);
// That note for a transfer that failed on port: from what came of it (tally)
// and what the port's driver counted since it opened, judged against the line
// settings of settings. Empty where the driver keeps no counts. Downloads and
// uploads both make their note here.
std::string PortLineErrorNote(CommPort& port, const LineTally& tally, const CommSettings& settings);

// Up to 16 bytes as the line check shows them: their offset, the bytes in
// hex, and the text they are in code page 936 (UTF-8), control bytes as '.':
// "00000010  2B 50 31 0D 0A                                    +P1.."
inline constexpr std::size_t kDumpLineBytes = 16;
std::string DumpLine(std::string_view bytes, std::uint64_t offset);

// "8 数据位, 偶校验, 1 停止位, 9600 波特"
std::string LineSettingsText(const LineSettings& settings);

}  // namespace pqv
