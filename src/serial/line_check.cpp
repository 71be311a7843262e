#include "serial/line_check.h"

#include <algorithm>
#include <cstdio>

#include "core/language_text.h"
#include "core/utf8_text.h"
#include "serial/comm_port_setup.h"

namespace pqv {
namespace {

int Ones(unsigned value) {
  int ones = 0;
  for (; value; value &= value - 1) ++ones;
  return ones;
}

bool IsAsciiText(unsigned byte) {
  // The transfer modes' own control bytes (STX .. ACK) belong to the text.
  return (byte >= 0x20 && byte < 0x7f) || byte == '\r' || byte == '\n' || byte == '\t' || (byte >= 2 && byte <= 6);
}

// A share, without dividing: part / whole > numerator / denominator.
bool MoreThan(std::uint64_t part, std::uint64_t whole, std::uint64_t numerator, std::uint64_t denominator) {
  return part * denominator > whole * numerator;
}

// Nearly equal counts: within a tenth (and one).
bool About(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t larger = std::max(a, b), smaller = std::min(a, b);
  return larger - smaller <= 1 + larger / 10;
}

}  // namespace

void LineTally::Add(char c) {
  const auto byte = static_cast<unsigned char>(c);
  ++bytes;
  if (byte & 0x80) ++top_bit;
  if (Ones(byte) % 2 == 0) ++even_ones;
  if (Ones(byte & 0x7fu) % 2 == 0) ++ones_even7;
  if (byte == '\n') ++line_ends;
  // The line low for a stretch: its bits read as zeros, the stop's return to
  // high as ones from the top.
  if (byte == 0 || ((byte & 0x80) && ((~byte & 0xffu) & ((~byte & 0xffu) + 1)) == 0)) ++low_runs;
  if (lead_) {
    lead_ = false;
    if (byte >= 0x40 && byte <= 0xfe && byte != 0x7f) return;
    ++not_text;  // the lead byte before had no trail byte
  }
  if (byte >= 0x81 && byte <= 0xfe) {
    lead_ = true;
  } else if (!IsAsciiText(byte)) {
    ++not_text;
  }
}

LineVerdict JudgeLine(const LineTally& tally, const LineErrorCounts& errors, const LineSettings& settings) {
  LineVerdict verdict;
  verdict.suggestion = settings;
  const std::uint64_t n = tally.bytes;
  const std::uint64_t frames = errors.framing + errors.breaks;
  if (n == 0 && errors.Total() == 0) {
    verdict.suspect = LineSuspect::kNothing;
    return verdict;
  }
  // An instrument's text is 7-bit ASCII nearly always: with framing errors,
  // bytes with the top bit count against it, GBK or not. A frame one bit
  // too long or short spoils some bytes too, but keeps most line ends (an
  // instrument's lines are shorter than 150 bytes); bits at another rate
  // leave none.
  const bool no_text = MoreThan(tally.not_text + tally.top_bit, n, 1, 4);
  const bool lines_kept = tally.line_ends * 150 >= n;
  if (frames > 0 && no_text && !lines_kept) {
    verdict.suspect = LineSuspect::kBaudRate;
    const bool slower = errors.breaks > 0 || !MoreThan(n, tally.low_runs, 2, 1);
    for (std::uint32_t baud : OfferedBauds()) {
      if (slower ? baud < settings.baud : baud > settings.baud) verdict.bauds.push_back(baud);
    }
    // The nearest first.
    if (slower) std::reverse(verdict.bauds.begin(), verdict.bauds.end());
    if (!verdict.bauds.empty()) verdict.suggestion.baud = verdict.bauds.front();
    return verdict;
  }
  if (frames > 0) {
    verdict.suspect = LineSuspect::kParity;
    if (settings.parity != 0) {
      verdict.suggestion.parity = 0;
    } else {
      // A parity bit the setting lacks stands where the stop bit is looked
      // for: low, a framing error, where the parity makes it 0.
      verdict.suggestion.parity = About(frames, n - tally.even_ones) ? 1 : 2;
    }
    return verdict;
  }
  if (errors.parity > 0) {
    verdict.suspect = LineSuspect::kParity;
    if (MoreThan(errors.parity * 10, n, 9, 1)) {
      verdict.suggestion.parity = settings.parity == 1 ? 2 : 1;
    } else {
      verdict.suggestion.parity = 0;
      if (settings.data_bits == 7) verdict.suggestion.data_bits = 8;
    }
    return verdict;
  }
  if (settings.data_bits == 8 && settings.parity == 0 && tally.top_bit > 0 && n >= 8) {
    const bool all_even = tally.even_ones == n, all_odd = tally.even_ones == 0;
    if (all_even || all_odd || tally.top_bit == n) {
      verdict.suspect = LineSuspect::kDataBits;
      verdict.suggestion.data_bits = 7;
      verdict.suggestion.parity = tally.top_bit == n ? 0 : all_even ? 2 : 1;
    }
  }
  return verdict;
}

std::string DumpLine(std::string_view bytes, std::uint64_t offset) {
  char number[24];
  std::snprintf(number, sizeof number, "%08llx ", static_cast<unsigned long long>(offset));
  std::string line = number;
  std::string text;
  for (std::size_t i = 0; i < kDumpLineBytes; ++i) {
    if (i == kDumpLineBytes / 2) line += ' ';
    if (i >= bytes.size()) {
      line += "   ";
      continue;
    }
    const auto byte = static_cast<unsigned char>(bytes[i]);
    std::snprintf(number, sizeof number, " %02X", byte);
    line += number;
    text += byte < 0x20 || byte == 0x7f ? '.' : bytes[i];
  }
  return line + "  " + Cp936ToUtf8(text);
}

std::string LineSettingsText(const LineSettings& settings) {
  static constexpr Text kParities[] = {{"no parity", "无校验"}, {"odd parity", "奇校验"}, {"even parity", "偶校验"}};
  return Speak({"%1 data bits, %2, %3 stop bit(s), %4 baud", "%1 数据位, %2, %3 停止位, %4 波特"},
               {std::to_string(settings.data_bits), Speak(kParities[settings.parity % 3]),
                settings.stop_bits == 2 ? "2" : "1", std::to_string(settings.baud)});
}

namespace {

// The likely cause alone, as the note below a failure names it.
std::string Cause(LineSuspect suspect) {
  switch (suspect) {
    case LineSuspect::kNothing:
      return Speak({"nothing arrived: check the cable, the port chosen and that the instrument is sending",
                    "什么也没有收到: 请检查数据线、所选的通讯口, 以及仪器是否已开始发送"});
    case LineSuspect::kBaudRate:
      return Speak({"the baud rate is likely wrong", "波特率可能不对"});
    case LineSuspect::kParity:
      return Speak({"the parity is likely wrong", "校验位可能不对"});
    case LineSuspect::kDataBits:
      return Speak({"the data bits are likely wrong", "数据位可能不对"});
    case LineSuspect::kNone:
      break;
  }
  return Speak({"the settings fit what arrived", "通讯参数与收到的数据相符"});
}

}  // namespace

std::string VerdictText(const LineVerdict& verdict) {
  const std::string cause = Cause(verdict.suspect);
  switch (verdict.suspect) {
    case LineSuspect::kBaudRate: {
      if (verdict.bauds.empty()) return cause;
      std::string bauds;
      for (std::size_t i = 0; i < verdict.bauds.size() && i < 3; ++i) {
        bauds += (i ? Speak({" or ", " 或 "}) : "") + std::to_string(verdict.bauds[i]);
      }
      return cause + Speak({" (the instrument's rate may be %1)", " (仪器的波特率可能是 %1)"}, {bauds});
    }
    case LineSuspect::kParity:
    case LineSuspect::kDataBits:
      return cause + Speak({" (try: %1)", " (可试: %1)"}, {LineSettingsText(verdict.suggestion)});
    case LineSuspect::kNothing:
    case LineSuspect::kNone:
      break;
  }
  return cause;
}

std::string LineErrorNote(const LineTally& tally, const LineErrorCounts& errors, const LineSettings& settings) {
  if (errors.Total() == 0) return {};
  std::string counted;
  auto add = [&](std::uint64_t count, const Text& what) {
    if (count) counted += (counted.empty() ? "" : ", ") + Speak(what, {std::to_string(count)});
  };
  add(errors.framing, {"%1 framing errors", "%1 个帧错误"});
  add(errors.parity, {"%1 parity errors", "%1 个校验错误"});
  add(errors.breaks, {"%1 breaks", "%1 个中断"});
  add(errors.overrun, {"%1 overruns", "%1 个溢出错误"});
  const LineVerdict verdict = JudgeLine(tally, errors, settings);
  std::string note = Speak({"received %1 bytes, %2 among them", "收到 %1 字节, 其中 %2"},
                           {std::to_string(tally.bytes), counted});
  if (verdict.suspect != LineSuspect::kNone) note += ": " + Cause(verdict.suspect);
  return note;
}

std::string PortLineErrorNote(CommPort& port, const LineTally& tally, const CommSettings& settings) {
  LineErrorCounts errors;
  if (!port.LineErrors(&errors)) return {};
  return LineErrorNote(tally, errors, LineSettingsFor(settings));
}

}  // namespace pqv
