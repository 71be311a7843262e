// Line numbers of byte offsets as the window shows the text: CR LF ends a
// line; a lone CR or LF is a mark within one.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace pqv {

class TextLineIndex {
 public:
  explicit TextLineIndex(std::string_view text);

  // The 1-based number of the line that holds the byte at offset.
  size_t LineOf(size_t offset) const;
  // The offset of the first byte of a 1-based line number.
  size_t LineStart(size_t line) const;
  size_t LineCount() const { return starts_.size(); }

 private:
  std::vector<size_t> starts_;  // offset of each line's first byte
};

}  // namespace pqv
