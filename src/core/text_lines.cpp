#include "core/text_lines.h"

namespace pqv {

std::vector<std::string> WalkLinesLf(std::string_view text) {
  std::string walked(text);
  walked += "\r\n";
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t lf = walked.find('\n', start);
    if (lf == std::string::npos || lf == start) break;
    lines.emplace_back(walked, start, lf - start);
    start = lf + 1;
  }
  return lines;
}

std::vector<std::string_view> WalkLinesCr(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (true) {
    size_t cr = text.find('\r', start);
    if (cr == std::string_view::npos || cr == start) break;
    lines.push_back(text.substr(start, cr - start));
    start = cr + 1;
    if (start < text.size() && (text[start] == '\n' || text[start] == '\r')) ++start;
  }
  return lines;
}

}  // namespace pqv
