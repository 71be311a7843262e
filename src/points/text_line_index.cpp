/*
 * Counts CR LF pairs up to a byte offset to give its line number.
 */
#include "points/text_line_index.h"

#include <algorithm>

namespace pqv {

TextLineIndex::TextLineIndex(std::string_view text)
    : text_(text), line_count_(1 + LineEndsIn(0, text.size())) {}

size_t TextLineIndex::LineEndsIn(size_t from, size_t to) const {
  size_t ends = 0;
  for (size_t lf = text_.find('\n', from); lf < to; lf = text_.find('\n', lf + 1)) {
    if (lf > 0 && text_[lf - 1] == '\r') ++ends;
  }
  return ends;
}

size_t TextLineIndex::LineOf(size_t offset) {
  offset = std::min(offset, text_.size());
  // Counting only runs forwards.
  if (offset < counted_to_) {
    counted_to_ = 0;
    line_ = 1;
  }
  line_ += LineEndsIn(counted_to_, offset);
  counted_to_ = offset;
  return line_;
}

}  // namespace pqv
