/*
 * Gathers numbered reasons and lists them in the chosen language, and looks up framing bytes in
 * one table that both the naming and the searching function go through.
 */
#include "core/line_notes.h"

#include "core/language_text.h"
#include "core/wire_bytes.h"

namespace pqv {

void LineNotes::Add(std::size_t line, std::string reason) {
  // Beyond kKept only count_ grows, so count_ can exceed first_.size().
  if (first_.size() < kKept) first_.push_back({line, std::move(reason)});
  ++count_;
}

std::string LineNotes::Listing(std::size_t most) const {
  std::string text;
  std::size_t listed = 0;
  for (const LineNote& note : first_) {
    if (listed == most) break;
    if (listed++ > 0) text += '\n';
    text += Speak({"line %1: %2", "第%1行: %2"}, {std::to_string(note.line), note.reason});
  }
  // The rest covers kept notes cut off by most as well as those not kept: 25 added and 10 listed
  // give 15 more.
  if (count_ > listed) text += Speak({"\n%1 more", "\n另有 %1 处"}, {std::to_string(count_ - listed)});
  return text;
}

namespace {

// The bytes that frame records on the line or end a text, with their names.
struct FramingByte {
  char byte;
  const char* name;
};
constexpr FramingByte kFramingBytes[] = {
    {wire::kNul, "NUL (0x00)"}, {wire::kStx, "STX (0x02)"}, {wire::kEtx, "ETX (0x03)"},
    {wire::kEot, "EOT (0x04)"}, {wire::kLf, "LF (0x0A)"},   {wire::kCr, "CR (0x0D)"},
};

const char* NameOfFramingByte(char byte) {
  for (const FramingByte& framing : kFramingBytes) {
    if (framing.byte == byte) return framing.name;
  }
  return nullptr;
}

}  // namespace

std::string FramingByteName(char byte) {
  const char* name = NameOfFramingByte(byte);
  return name ? name : std::string();
}

int FirstFramingByte(std::string_view bytes) {
  for (char byte : bytes) {
    // NUL is found as 0, so callers must compare the result with -1 and not test it for zero.
    if (NameOfFramingByte(byte)) return static_cast<unsigned char>(byte);
  }
  return -1;
}

}  // namespace pqv
