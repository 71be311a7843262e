#include "core/line_notes.h"

namespace pqv {

void LineNotes::Add(std::size_t line, std::string reason) {
  if (first_.size() < kKept) first_.push_back({line, std::move(reason)});
  ++count_;
}

std::string LineNotes::Listing(std::size_t most) const {
  std::string text;
  std::size_t listed = 0;
  for (const LineNote& note : first_) {
    if (listed == most) break;
    if (listed++ > 0) text += '\n';
    text += "第" + std::to_string(note.line) + "行: " + note.reason;
  }
  if (count_ > listed) text += "\n另有 " + std::to_string(count_ - listed) + " 处";
  return text;
}

std::string FramingByteName(char byte) {
  switch (byte) {
    case '\x00': return "NUL (0x00)";
    case '\x02': return "STX (0x02)";
    case '\x03': return "ETX (0x03)";
    case '\x04': return "EOT (0x04)";
    case '\x0A': return "LF (0x0A)";
    case '\x0D': return "CR (0x0D)";
    default: return {};
  }
}

int FirstFramingByte(std::string_view bytes) {
  constexpr std::string_view kFraming("\x00\x02\x03\x04\x0A\x0D", 6);
  std::size_t at = bytes.find_first_of(kFraming);
  return at == std::string_view::npos ? -1 : static_cast<unsigned char>(bytes[at]);
}

}  // namespace pqv
