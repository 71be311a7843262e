// The code table of any bytes: every code it keeps is there once, holds no
// space and came from a line of its own; what it leaves out is said, a line
// each. The lines of any text's points, by the default table and by the table
// read: each of two points or more, a closed one of three or more, its points
// in the text's order, every point in one line at the most.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "kinds/kind_detection.h"
#include "linework/code_lines.h"
#include "linework/code_table.h"

namespace pqv::fuzz {
namespace {

void CheckLines(const std::vector<Point>& points, const CodeTable& table, std::string_view text) {
  const LineWork work = BuildCodeLines(points, table);
  std::vector<bool> taken(points.size(), false);
  for (const CodeLine& line : work.lines) {
    FUZZ_CHECK(line.points.size() >= (line.closed ? 3u : 2u), text);
    FUZZ_CHECK(table.Find(line.code) != nullptr, text);
    for (size_t i = 0; i < line.points.size(); ++i) {
      FUZZ_CHECK(line.points[i] < points.size(), text);
      FUZZ_CHECK(i == 0 || line.points[i - 1] < line.points[i], text);
      FUZZ_CHECK(!taken[line.points[i]], text);
      taken[line.points[i]] = true;
    }
  }
  for (const LineFinding& finding : work.findings) {
    FUZZ_CHECK(!finding.points.empty() && !finding.message.empty(), text);
  }
}

}  // namespace
}  // namespace pqv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pqv;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const CodeTableRead read = ReadCodeTable(text);
  size_t lines = 1;
  for (char c : text) lines += c == '\n';
  FUZZ_CHECK(read.table.entries.size() + read.problems.size() <= lines, text);
  FUZZ_CHECK(!read.error.empty() || !read.table.entries.empty(), text);
  std::set<std::string> codes;
  for (const CodeEntry& entry : read.table.entries) {
    FUZZ_CHECK(!entry.code.empty() && entry.code.find(' ') == std::string::npos, text);
    FUZZ_CHECK(codes.insert(entry.code).second, text);
    FUZZ_CHECK(entry.colour >= 0 && entry.colour <= 255, text);
    FUZZ_CHECK(entry.line >= 1 && entry.line <= lines, text);
  }

  const KindDetection detection = DetectPointKind(text);
  if (detection.fits.empty()) return 0;
  const PointSet set = ReadPoints(text, detection.fits.front().kind);
  fuzz::CheckLines(set.points, DefaultCodeTable(), text);
  fuzz::CheckLines(set.points, read.table, text);
  return 0;
}
