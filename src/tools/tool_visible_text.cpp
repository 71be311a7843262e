/*
 * Copies text byte by byte and swaps the control bytes a terminal would act on for four-character
 * escapes.
 */
#include "tools/tool_visible_text.h"

namespace pqv::cli {

std::string VisibleControls(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // A carriage return as the last byte is escaped, since no line feed follows it here.
    const bool line_end = byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
    if ((byte >= 0x20 && byte != 0x7f) || byte == '\t' || byte == '\n' || line_end) {
      shown += static_cast<char>(byte);
      continue;
    }
    shown += "\\x";
    shown += kHex[byte >> 4];
    shown += kHex[byte & 0xf];
  }
  return shown;
}

}  // namespace pqv::cli
