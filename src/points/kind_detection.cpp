#include "points/kind_detection.h"

#include <algorithm>

namespace pqv {
namespace {

std::string Count(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

size_t CountPoints(const PointSet& set, bool (*test)(const Point&)) {
  return static_cast<size_t>(std::count_if(set.points.begin(), set.points.end(), test));
}

}  // namespace

KindVerdict JudgePointKind(const PointSet& set) {
  KindVerdict verdict{set.kind, set.points.size(), {}};
  const size_t points = set.points.size();
  const size_t unread = set.unread.size();
  std::string unread_note = unread == 0 ? "" : "; " + Count(unread, "line", "lines") + " not read";
  if (points == 0) {
    verdict.why = set.no_points;
    verdict.points = 0;
    return verdict;
  }
  switch (set.kind) {
    case PointKind::kOrtiq:
    case PointKind::kPqv900:
      if (points < unread) {
        verdict.why = "only " + std::to_string(points) + " of " + std::to_string(points + unread) +
                      " lines read as points";
        verdict.points = 0;
        return verdict;
      }
      verdict.why = Count(points, "line", "lines") +
                    (set.kind == PointKind::kOrtiq ? " of name, code, east, north, height"
                                                   : " of name, east, north, height, code");
      break;
    case PointKind::kTqx100:
      verdict.why = Count(points, "point", "points") + " of name, x, y, z in 128-byte blocks";
      break;
    case PointKind::kTqx250:
      verdict.why = Count(points, "coordinate record", "coordinate records") +
                    " (08TP, 08KI, 02TP)";
      break;
    case PointKind::kAngles: {
      size_t observed = CountPoints(set, [](const Point& p) { return p.observed; });
      if (observed == 0) {
        verdict.why = "no observation (09F1) above 0.05 m: coordinate records only";
        verdict.points = 0;
        return verdict;
      }
      size_t stations = CountPoints(set, [](const Point& p) { return p.role == PointRole::kStation; });
      verdict.why = Count(observed, "observation", "observations") + " (09F1) from " +
                    Count(stations, "station", "stations") + " (02TP)";
      break;
    }
  }
  verdict.why += unread_note;
  return verdict;
}

KindDetection DetectPointKind(std::string_view text) {
  KindDetection detection;
  for (PointKind kind : AllPointKinds()) {
    KindVerdict verdict = JudgePointKind(ReadPoints(text, kind));
    (verdict.points > 0 ? detection.fits : detection.misfits).push_back(std::move(verdict));
  }
  std::stable_sort(detection.fits.begin(), detection.fits.end(),
                   [](const KindVerdict& a, const KindVerdict& b) { return a.points > b.points; });
  return detection;
}

}  // namespace pqv
