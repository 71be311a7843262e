#include "upload/upload_lines.h"

#include "core/text_lines.h"

namespace pqv {

std::vector<std::string> UploadLines(std::string_view text) {
  if (text.find('\0') == std::string_view::npos) return WalkLinesLf(text);
  std::string without_zeros(text);
  std::erase(without_zeros, '\0');
  return WalkLinesLf(without_zeros);
}

}  // namespace pqv
