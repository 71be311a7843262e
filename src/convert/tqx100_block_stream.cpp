#include "convert/tqx100_block_stream.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pqv {
namespace {

constexpr char kStx = '\x02';

// The text without its STX bytes, and where in it each STX stood (the offset
// of the byte that followed it), so that offsets can be taken back to the text.
struct WithoutStx {
  explicit WithoutStx(std::string_view text) {
    bytes.reserve(text.size());
    for (char c : text) {
      if (c == kStx) {
        stx_before.push_back(bytes.size());
      } else {
        bytes += c;
      }
    }
  }
  size_t TextOffset(size_t offset) const {
    auto removed = std::upper_bound(stx_before.begin(), stx_before.end(), offset);
    return offset + static_cast<size_t>(removed - stx_before.begin());
  }

  std::string bytes;
  std::vector<size_t> stx_before;
};

// Joins blocks and cuts fields at '_'. Between blocks the carry is either empty
// or "_" followed by the start of a field that is not closed yet; it grows with
// that field, however long the field runs.
class FieldCutter {
 public:
  explicit FieldCutter(const BlockFieldSink& sink) : sink_(sink) {}

  void Append(std::string_view block) {
    // The carry holds no '_' past its first byte, so only the new bytes need a search.
    size_t search_from = std::max<size_t>(carry_.size(), 1);
    carry_.append(block);
    size_t open = carry_.find('_');
    if (open == std::string::npos) {  // no field has begun: drop the bytes
      carry_.clear();
      return;
    }
    search_from = std::max(search_from, open + 1);
    for (size_t close = carry_.find('_', search_from); close != std::string::npos;
         close = carry_.find('_', open + 1)) {
      sink_(std::string_view(carry_).substr(open + 1, close - open - 1));
      open = close;
    }
    carry_.erase(0, open);
  }

  std::string_view OpenField() const {
    return carry_.empty() ? std::string_view() : std::string_view(carry_).substr(1);
  }

 private:
  const BlockFieldSink& sink_;
  std::string carry_;
};

}  // namespace

bool HasTqx100Lines(std::string_view text) {
  size_t lf = text.find('\n');
  if (lf == std::string_view::npos) return false;
  return text.substr(0, lf).find_first_not_of(kStx) != std::string_view::npos;
}

bool ReadTqx100Blocks(std::string_view text, const BlockLineTest& test,
                      const BlockFieldSink& sink) {
  const WithoutStx stripped(text);
  const std::string_view all(stripped.bytes);
  FieldCutter cutter(sink);
  size_t start = 0;
  for (size_t lf = all.find('\n'); lf != std::string_view::npos; lf = all.find('\n', start)) {
    std::string_view line = all.substr(start, lf - start);
    switch (test(line, cutter.OpenField(), stripped.TextOffset(start))) {
      case BlockLine::kStop:
        return false;
      case BlockLine::kPassOver:
        break;
      case BlockLine::kRead:
        if (line.size() >= kTqx100BlockSize) cutter.Append(line.substr(0, kTqx100BlockSize));
        break;
    }
    start = all.find_first_not_of("\r\n", lf + 1);
    if (start == std::string_view::npos) break;
  }
  return true;
}

}  // namespace pqv
