#include "convert/tqx100_block_stream.h"

#include <algorithm>
#include <string>

#include "core/wire_bytes.h"

namespace pqv {
namespace {

using wire::kStx;

// The line with its STX bytes taken out: a view into the text when only
// leading ones stand in it (as in every download line), else a copy in spare.
std::string_view WithoutStx(std::string_view line, std::string& spare) {
  size_t first = line.find_first_not_of(kStx);
  line.remove_prefix(first == std::string_view::npos ? line.size() : first);
  if (line.find(kStx) == std::string_view::npos) return line;
  spare.assign(line);
  std::erase(spare, kStx);
  return spare;
}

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
  // The text is walked as it stands, its STX bytes passed over wherever they
  // are: the lines and blocks are those of the text without them.
  constexpr std::string_view kBetweenLines("\r\n\x02", 3);
  FieldCutter cutter(sink);
  std::string spare;
  size_t start = 0;
  for (size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n', start)) {
    std::string_view stored = text.substr(start, lf - start);
    std::string_view line = WithoutStx(stored, spare);
    const size_t first = std::min(stored.find_first_not_of(kStx), stored.size());
    switch (test(line, cutter.OpenField(), start + first)) {
      case BlockLine::kStop:
        return false;
      case BlockLine::kPassOver:
        break;
      case BlockLine::kRead:
        if (line.size() >= kTqx100BlockSize) cutter.Append(line.substr(0, kTqx100BlockSize));
        break;
    }
    start = text.find_first_not_of(kBetweenLines, lf + 1);
    if (start == std::string_view::npos) break;
  }
  return true;
}

}  // namespace pqv
