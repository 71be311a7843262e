/*
 * Reads a text as each kind that has points, lets the kind's rule judge the result and ranks the
 * kinds that fit.
 */
#include "kinds/kind_detection.h"

#include <algorithm>

#include "core/language_text.h"
#include "points/point_collector.h"

namespace pqv {

PointSet ReadPoints(std::string_view text, PointKind kind) { return kind->read_points(text); }

KindVerdict JudgePointKind(PointKind kind, const PointSet& set) {
  KindVerdict verdict{kind, set.points.size(), {}};
  if (set.points.empty()) {
    verdict.why = set.no_points;
    return verdict;
  }
  if (!kind->fits(set, &verdict.why)) {
    // Zero sends the kind to the misfits, however many points were read.
    verdict.points = 0;
    return verdict;
  }
  // Under KeepFewUnreadLines the list stops at 100 while the total goes on, so 300 unread lines
  // still count as 300.
  const size_t unread = std::max(set.unread.size(), set.unread_total);
  if (unread > 0) verdict.why += Speak({"; %1 lines give no point", "；%1 行不成点"}, {std::to_string(unread)});
  return verdict;
}

KindDetection DetectPointKind(std::string_view text) {
  KindDetection detection;
  const KeepFewUnreadLines few;
  for (PointKind kind : PointKinds()) {
    KindVerdict verdict = JudgePointKind(kind, ReadPoints(text, kind));
    (verdict.points > 0 ? detection.fits : detection.misfits).push_back(std::move(verdict));
  }
  // Stable, so kinds with equally many points stay in table order.
  std::stable_sort(detection.fits.begin(), detection.fits.end(),
                   [](const KindVerdict& a, const KindVerdict& b) { return a.points > b.points; });
  return detection;
}

}  // namespace pqv
