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

std::vector<std::string> LfWalk(std::string_view text) {
  std::vector<std::string> lines;
  pqv::WalkLinesLf(text, [&](std::string_view line) {
    lines.emplace_back(line);
    return true;
  });
  return lines;
}

std::vector<std::string_view> CrWalk(std::string_view text) {
  std::vector<std::string_view> lines;
  pqv::WalkLinesCr(text, [&](std::string_view line) { lines.push_back(line); });
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pqv;
  std::string_view text(reinterpret_cast<const char*>(data), size);

  FUZZ_CHECK(LfWalk(text) == LfWalkByTheRules(text), text);

  std::vector<std::string_view> cr_lines = CrWalk(text);
  FUZZ_CHECK(cr_lines == CrWalkByTheRules(text), text);
  // Views into the text itself, in order, none overlapping the next.
  const char* after_last = text.data();
  for (std::string_view line : cr_lines) {
    FUZZ_CHECK(line.data() >= after_last && line.data() + line.size() <= text.data() + text.size(), text);
    after_last = line.data() + line.size();
  }

  // The upload lines: the LF walk without the zero bytes (a line of zero
  // bytes alone ends it, as an empty line does), each beside the line as it
  // is stored and numbered as the window numbers its lines (CR LF ends one).
  std::string without_zeros(text);
  std::erase(without_zeros, '\0');
  const std::vector<std::string> stored = LfWalk(text);
  std::vector<std::string> upload_lines;
  std::size_t number = 1;
  WalkUploadLines(text, [&](const UploadTextLine& line) {
    FUZZ_CHECK(upload_lines.size() < stored.size() && line.as_stored == stored[upload_lines.size()], text);
    FUZZ_CHECK(line.number == number, text);
    upload_lines.emplace_back(line.bytes);
    if (line.as_stored.ends_with('\r')) ++number;
  });
  FUZZ_CHECK(upload_lines == LfWalk(without_zeros), text);
  return 0;
}
