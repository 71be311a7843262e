#include "upload/upload_lines.h"

#include <string>

#include "core/text_lines.h"

namespace pqv {

void WalkUploadLines(std::string_view text,
                     const std::function<void(const UploadTextLine& line)>& visit) {
  std::size_t number = 1;
  std::string without_zeros;  // only for a line that holds one
  WalkLinesLf(text, [&](std::string_view line) {
    std::string_view bytes = line;
    if (line.find('\0') != std::string_view::npos) {
      without_zeros.assign(line);
      std::erase(without_zeros, '\0');
      bytes = without_zeros;
      if (bytes.empty()) return false;  // with its zeros gone, two LFs in a row
    }
    visit({number, bytes, line});
    // The LF after a CR makes the window's line break.
    if (!line.empty() && line.back() == '\r') ++number;
    return true;
  });
}

}  // namespace pqv
