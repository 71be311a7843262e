// What a command found wrong on the lines of a text: each note the line's
// number and the reason (UTF-8). Only the first notes are kept, the rest are
// counted, so that a text full of faults costs no more than a few of them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pqv {

struct LineNote {
  std::size_t line;  // from 1, as the window numbers its lines (a line ends with CR LF)
  std::string reason;

  friend bool operator==(const LineNote&, const LineNote&) = default;
};

class LineNotes {
 public:
  static constexpr std::size_t kKept = 20;

  void Add(std::size_t line, std::string reason);
  bool Empty() const { return count_ == 0; }
  std::size_t Count() const { return count_; }
  // The first kKept notes, in the order they were added.
  const std::vector<LineNote>& First() const { return first_; }

  // One line per note, at most `most` of them, "第N行: reason", then
  // "另有 K 处" for the notes not listed.
  std::string Listing(std::size_t most = 10) const;

 private:
  std::vector<LineNote> first_;
  std::size_t count_ = 0;
};

// The name of a byte that frames records on the line or ends a text, for a
// reason: "STX (0x02)"; empty when the byte is none of STX, ETX, EOT, CR, LF
// and NUL.
std::string FramingByteName(char byte);

// The first such byte in the bytes, or -1.
int FirstFramingByte(std::string_view bytes);

}  // namespace pqv
