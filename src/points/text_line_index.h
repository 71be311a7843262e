// Line numbers of byte offsets as the window shows the text: CR LF ends a
// line; a lone CR or LF is a mark within one. Keeps no table of the lines (a
// large text has millions): it counts on from the offset asked before, as
// the readers ask in order, and from the start when asked for an earlier one.
#pragma once

#include <cstddef>
#include <string_view>

namespace pqv {

class TextLineIndex {
 public:
  explicit TextLineIndex(std::string_view text);

  // The 1-based number of the line that holds the byte at offset.
  size_t LineOf(size_t offset);
  size_t LineCount() const { return line_count_; }

 private:
  // The line ends (the LF of a CR LF) in [from, to).
  size_t LineEndsIn(size_t from, size_t to) const;

  std::string_view text_;
  size_t line_count_;
  size_t counted_to_ = 0;  // the line ends before this offset are counted
  size_t line_ = 1;        // the line of counted_to_
};

}  // namespace pqv
