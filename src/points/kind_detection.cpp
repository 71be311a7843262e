/*
 * Reads a text as each kind of AllPointKinds() and judges the result in one switch on the kind
 * stored in the PointSet. A refused set gets 0 points and returns at once, which sends it to the
 * misfits; an accepted one falls through to the end, where the count of unread lines is added to
 * its reason.
 */
#include "points/kind_detection.h"

#include <algorithm>

namespace pqv {
namespace {

// The test is a plain function pointer, so the lambdas passed in must capture nothing.
size_t CountPoints(const PointSet& set, bool (*test)(const Point&)) {
  return static_cast<size_t>(std::count_if(set.points.begin(), set.points.end(), test));
}

}  // namespace

KindVerdict JudgePointKind(const PointSet& set) {
  KindVerdict verdict{set.kind, set.points.size(), {}};
  const size_t points = set.points.size();
  // The list may have been cut short while unread_total went on counting, so the larger of the two
  // is used.
  const size_t unread = std::max(set.unread.size(), set.unread_total);
  std::string unread_note = unread == 0 ? "" : "；" + std::to_string(unread) + " 行不成点";
  if (points == 0) {
    verdict.why = set.no_points;
    verdict.points = 0;
    return verdict;
  }
  switch (set.kind) {
    case PointKind::kOrtiq:
    case PointKind::kPqv900:
      // A tie still fits: 3 points with 3 unread lines pass, while 1 point with 2 is refused as 1
      // line of 3.
      if (points < unread) {
        verdict.why = "只有 " + std::to_string(points) + " 行 (共 " +
                      std::to_string(points + unread) + " 行) 可读作点";
        verdict.points = 0;
        return verdict;
      }
      verdict.why = std::to_string(points) +
                    (set.kind == PointKind::kOrtiq ? " 行点名、编码、东坐标、北坐标、高程"
                                                   : " 行点名、东坐标、北坐标、高程、编码");
      break;
    case PointKind::kTqx100:
      verdict.why = "128 字节数据块中 " + std::to_string(points) + " 个点 (点名、x、y、z)";
      break;
    case PointKind::kTqx250:
      verdict.why = std::to_string(points) + " 条坐标记录 (08TP、08KI、02TP)";
      break;
    case PointKind::kAngles: {
      size_t observed = CountPoints(set, [](const Point& p) { return p.observed; });
      // Having points is not enough for this kind: a set without a single observed point is
      // refused, however many points it holds.
      if (observed == 0) {
        verdict.why = "没有斜距大于 0.05 米的观测 (09F1)：只有坐标记录";
        verdict.points = 0;
        return verdict;
      }
      size_t stations = CountPoints(set, [](const Point& p) { return p.role == PointRole::kStation; });
      verdict.why = std::to_string(stations) + " 个测站 (02TP) 的 " + std::to_string(observed) +
                    " 个观测 (09F1)";
      break;
    }
  }
  verdict.why += unread_note;
  return verdict;
}

KindDetection DetectPointKind(std::string_view text) {
  KindDetection detection;
  for (PointKind kind : AllPointKinds()) {
    KindVerdict verdict = JudgePointKind(ReadPointsToJudge(text, kind));
    (verdict.points > 0 ? detection.fits : detection.misfits).push_back(std::move(verdict));
  }
  // Stable, so kinds with equal counts stay in the order of AllPointKinds().
  std::stable_sort(detection.fits.begin(), detection.fits.end(),
                   [](const KindVerdict& a, const KindVerdict& b) { return a.points > b.points; });
  return detection;
}

}  // namespace pqv
