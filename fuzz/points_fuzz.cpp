// The points of any text, as every kind: every point has finite coordinates
// and a line that holds its offset; every unread line lies in the text; a
// kind that fits converts, into at least as many lines as it gave points; the
// survey check names only points and lines of the set.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "kinds/kind_detection.h"
#include "points/survey_check.h"

namespace pqv::fuzz {
namespace {

size_t CountLines(std::string_view text) {
  size_t lines = 0;
  for (size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", at + 2)) {
    ++lines;
  }
  return lines;
}

}  // namespace
}  // namespace pqv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pqv;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The line of an offset, counted the plain way: the CR LFs before it.
  auto line_of = [&](size_t offset) {
    size_t line = 1;
    for (size_t cr = text.find("\r\n"); cr != std::string_view::npos && cr + 2 <= offset;
         cr = text.find("\r\n", cr + 2)) {
      ++line;
    }
    return line;
  };
  KindDetection detection = DetectPointKind(text);
  FUZZ_CHECK(detection.fits.size() + detection.misfits.size() == PointKinds().size(), text);

  for (PointKind kind : PointKinds()) {
    PointSet set = ReadPoints(text, kind);
    FUZZ_CHECK(!set.points.empty() || !set.no_points.empty(), text);  // none, and why
    for (const Point& point : set.points) {
      FUZZ_CHECK(std::isfinite(point.east) && std::isfinite(point.north), text);
      FUZZ_CHECK(!point.height || std::isfinite(*point.height), text);
      FUZZ_CHECK(point.offset <= text.size(), text);
      FUZZ_CHECK(point.line == line_of(point.offset), text);
      FUZZ_CHECK(!point.station || *point.station < set.points.size(), text);
    }
    for (const UnreadLine& unread : set.unread) {
      FUZZ_CHECK(unread.offset <= text.size() && unread.line == line_of(unread.offset), text);
      FUZZ_CHECK(!unread.why.empty(), text);
    }
    for (const Finding& finding : CheckSurvey(set)) {
      FUZZ_CHECK(!finding.points.empty() && finding.points.size() == finding.lines.size(), text);
      for (size_t index : finding.points) FUZZ_CHECK(index < set.points.size(), text);
    }
    if (!kind->convert || set.points.empty()) continue;
    // What the points model reads of a download, the conversion reads too.
    ConversionResult converted = kind->convert(text);
    FUZZ_CHECK(converted.ok, text);
    FUZZ_CHECK(fuzz::CountLines(converted.text) >= set.points.size(), text);
  }
  return 0;
}
