/*
 * Collects the offset after each CR LF into an ascending list that begins with 0, so even an empty
 * text has one line, and then answers lookups from that list.
 */
#include "points/text_line_index.h"

#include <algorithm>

namespace pqv {

TextLineIndex::TextLineIndex(std::string_view text) {
  starts_.push_back(0);
  for (size_t cr = text.find("\r\n"); cr != std::string_view::npos;
       cr = text.find("\r\n", cr + 2)) {
    starts_.push_back(cr + 2);
  }
}

size_t TextLineIndex::LineOf(size_t offset) const {
  return static_cast<size_t>(std::upper_bound(starts_.begin(), starts_.end(), offset) -
                             starts_.begin());
}

size_t TextLineIndex::LineStart(size_t line) const {
  if (line == 0) return 0;
  return starts_[std::min(line, starts_.size()) - 1];
}

}  // namespace pqv
