// The two line walks against the rules as written in text_lines.h, taken
// step by step, and the upload lines as the LF walk without zero bytes.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_lines.h"
#include "fuzz_check.h"
#include "upload/upload_lines.h"

namespace {

std::vector<std::string> LfWalkByTheRules(std::string_view text) {
  const std::string walked = std::string(text) + "\r\n";
  std::vector<std::string> lines;
  for (std::size_t start = 0;;) {
    std::size_t lf = walked.find('\n', start);
    if (lf == std::string::npos || lf == start) return lines;
    lines.push_back(walked.substr(start, lf - start));
    start = lf + 1;
  }
}

std::vector<std::string_view> CrWalkByTheRules(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    std::size_t cr = text.find('\r', start);
    if (cr == std::string_view::npos || cr == start) return lines;
    lines.push_back(text.substr(start, cr - start));
    start = cr + 1;
    if (start < text.size() && (text[start] == '\n' || text[start] == '\r')) ++start;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pqv;
  std::string_view text(reinterpret_cast<const char*>(data), size);

  FUZZ_CHECK(WalkLinesLf(text) == LfWalkByTheRules(text), text);

  std::vector<std::string_view> cr_lines = WalkLinesCr(text);
  FUZZ_CHECK(cr_lines == CrWalkByTheRules(text), text);
  // Views into the text itself, in order, none overlapping the next.
  const char* after_last = text.data();
  for (std::string_view line : cr_lines) {
    FUZZ_CHECK(line.data() >= after_last && line.data() + line.size() <= text.data() + text.size(), text);
    after_last = line.data() + line.size();
  }

  std::string without_zeros(text);
  std::erase(without_zeros, '\0');
  FUZZ_CHECK(UploadLines(text) == WalkLinesLf(without_zeros), text);
  return 0;
}
