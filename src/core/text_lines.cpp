#include "core/text_lines.h"

#include <string>

namespace pqv {

void WalkLinesLf(std::string_view text, const std::function<bool(std::string_view line)>& visit) {
  size_t start = 0;
  for (size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n', start)) {
    if (lf == start || !visit(text.substr(start, lf - start))) return;
    start = lf + 1;
  }
  // The rest and the appended CR: the appended LF ends it, and it is never empty.
  std::string last(text.substr(start));
  last += '\r';
  visit(last);
}

void WalkLinesCr(std::string_view text, const std::function<void(std::string_view line)>& visit) {
  size_t start = 0;
  while (true) {
    size_t cr = text.find('\r', start);
    if (cr == std::string_view::npos || cr == start) break;
    visit(text.substr(start, cr - start));
    start = cr + 1;
    if (start < text.size() && (text[start] == '\n' || text[start] == '\r')) ++start;
  }
}

}  // namespace pqv
