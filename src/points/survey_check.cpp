/*
 * Looks through a finished PointSet for likely survey mistakes and returns them as findings with
 * the points, their lines and a message in the chosen language. CheckSurvey() runs three
 * independent checks in a fixed order: one name at places too far apart, points far from their
 * nearest neighbour, and stations and observations that lack each other. Each check has
 * MakeFinding() collect the lines and then writes its message from them. The set itself is only
 * read.
 */
#include "points/survey_check.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

#include "core/language_text.h"
#include "core/numbers.h"
#include "core/utf8_text.h"
#include "points/nearest_neighbour.h"

namespace pqv {
namespace {

std::string NameOf(const Point& point) {
  return point.name.empty() ? Speak({"(no name)", "(无点名)"}) : Cp936ToUtf8(point.name);
}

std::string LineList(const std::vector<size_t>& lines) {
  const bool chinese = ChosenLanguage() == Language::kChinese;
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += chinese ? "、" : ", ";
    text += std::to_string(lines[i]);
  }
  return Speak({lines.size() == 1 ? "line %1" : "lines %1", "第%1行"}, {text});
}

Finding MakeFinding(const PointSet& set, FindingKind kind, std::vector<size_t> points) {
  Finding finding{kind, std::move(points), {}, {}};
  // Reads finding.points because the parameter has been moved from. The indices must be valid in
  // the set; the message is left to the caller.
  for (size_t index : finding.points) finding.lines.push_back(set.points[index].line);
  return finding;
}

double PlanDistance(const Point& a, const Point& b) {
  return std::hypot(a.east - b.east, a.north - b.north);
}

double HeightDifference(const Point& a, const Point& b) {
  // A missing height counts as no difference, so only the plan position can part such a pair.
  if (!a.height || !b.height) return 0;
  return std::fabs(*a.height - *b.height);
}

void CheckSameNames(const PointSet& set, const CheckLimits& limits,
                    std::vector<Finding>* findings) {
  // The points in the order of their names, then of their lines: a run of
  // one name is a name that repeats. (A list of indices, not a map of names:
  // a large text's names would each cost a node.)
  std::vector<size_t> order;
  order.reserve(set.points.size());
  for (size_t i = 0; i < set.points.size(); ++i) {
    // Points without a name are left out, or they would form a run as if they shared one.
    if (!set.points[i].name.empty()) order.push_back(i);
  }
  // Equal names go by index, as std::sort keeps no order among equals, so a run begins with its
  // earliest point.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const auto by_name = set.points[a].name <=> set.points[b].name;
    return by_name != 0 ? by_name < 0 : a < b;
  });
  // Names A, B, A at indices 0, 1, 2 are ordered 0, 2, 1. The first run goes from 0 to end 2 and
  // is checked; the next holds B alone and is skipped.
  for (size_t run = 0, end = 0; run < order.size(); run = end) {
    const PointName& name = set.points[order[run]].name;
    for (end = run + 1; end < order.size() && set.points[order[end]].name == name;) ++end;
    if (end - run < 2) continue;
    const std::span<const size_t> indices(order.data() + run, end - run);
    // Measured from the first of them: linear however often a name repeats.
    double plan = 0, height = 0;
    const Point& first = set.points[indices.front()];
    for (size_t index : indices) {
      plan = std::max(plan, PlanDistance(first, set.points[index]));
      height = std::max(height, HeightDifference(first, set.points[index]));
    }
    // A point measured again within the tolerance is no finding; going over it in plan or in
    // height alone is enough for one.
    if (plan <= limits.same_point_tolerance && height <= limits.same_point_tolerance) continue;
    Finding finding =
        MakeFinding(set, FindingKind::kSameNameApart, std::vector<size_t>(indices.begin(), indices.end()));
    finding.message = Speak({"%1 (%2) stands in %3 places: at most %4 m from the first in plan, "
                             "heights up to %5 m apart",
                             "%1 (%2) 出现在 %3 处：平面上距第一处最远 %4 米，高程最多相差 %5 米"},
                            {NameOf(set.points[indices.front()]), LineList(finding.lines),
                             std::to_string(indices.size()), FormatFixed(plan, 3), FormatFixed(height, 3)});
    findings->push_back(std::move(finding));
  }
}

void CheckFarPoints(const PointSet& set, const CheckLimits& limits,
                    std::vector<Finding>* findings) {
  if (set.points.size() < 3) return;
  std::vector<PlanePoint> plane;
  plane.reserve(set.points.size());
  for (const Point& point : set.points) plane.push_back({point.east, point.north});
  // The result is used by position: neighbours[i] belongs to set.points[i], and its index points
  // into the same list.
  std::vector<Neighbour> neighbours = NearestNeighbours(std::move(plane));

  // The median spacing of the points that are not repeats of one another.
  std::vector<double> spacings;
  for (const Neighbour& n : neighbours) {
    // Points at the same place have a distance of 0. Counted in, many repeats could pull the
    // median to 0, and then any point with a spacing would be far.
    if (n.distance > 0) spacings.push_back(n.distance);
  }
  if (spacings.size() < 3) return;
  // With an even count this is the upper of the two middle values: 1, 2, 3, 10 give index 2 and a
  // median of 3. nth_element sorts no further than that needs.
  auto middle = spacings.begin() + static_cast<std::ptrdiff_t>(spacings.size() / 2);
  std::nth_element(spacings.begin(), middle, spacings.end());
  const double median = *middle;
  const double far = median * limits.far_factor;

  for (size_t i = 0; i < set.points.size(); ++i) {
    // A spacing exactly at the limit is not far; with a median of 3 and a factor of 3, 9 passes
    // and 10 is reported.
    if (!(neighbours[i].distance > far)) continue;
    const Point& nearest = set.points[neighbours[i].index];
    Finding finding = MakeFinding(set, FindingKind::kFarFromOthers, {i});
    finding.message = Speak({"%1 (%2) is %5 m from the nearest point %3 (%4); the median spacing is %6 m",
                             "%1 (%2) 距最近的点 %3 (%4) %5 米；点间距的中值为 %6 米"},
                            {NameOf(set.points[i]), LineList(finding.lines), NameOf(nearest),
                             LineList({nearest.line}), FormatFixed(neighbours[i].distance, 3),
                             FormatFixed(median, 3)});
    findings->push_back(std::move(finding));
  }
}

void CheckStations(const PointSet& set, std::vector<Finding>* findings) {
  if (!set.observations) return;
  // Observations counted by the index of their station, so the second loop can find the stations
  // that stayed at 0. It has to run after all points are counted.
  std::vector<size_t> uses(set.points.size(), 0);
  for (size_t i = 0; i < set.points.size(); ++i) {
    const Point& point = set.points[i];
    // A station's index must lie within the set, as it is used unchecked. A point with neither a
    // station nor the observed mark is passed over.
    if (point.station) {
      ++uses[*point.station];
    } else if (point.observed) {
      Finding finding = MakeFinding(set, FindingKind::kObservedBeforeStation, {i});
      finding.message = Speak({"%1 (%2) is observed before any station (02TP): taken from east 0, north 0, height 0",
                               "%1 (%2) 在任何测站 (02TP) 之前观测：按东 0、北 0、高程 0 计算"},
                              {NameOf(point), LineList(finding.lines)});
      findings->push_back(std::move(finding));
    }
  }
  for (size_t i = 0; i < set.points.size(); ++i) {
    if (set.points[i].role != PointRole::kStation || uses[i] > 0) continue;
    Finding finding = MakeFinding(set, FindingKind::kStationWithoutObservations, {i});
    finding.message = Speak({"station %1 (%2) has no observation after it", "测站 %1 (%2) 之后没有观测"},
                            {NameOf(set.points[i]), LineList(finding.lines)});
    findings->push_back(std::move(finding));
  }
}

}  // namespace

std::vector<Finding> CheckSurvey(const PointSet& set, const CheckLimits& limits) {
  std::vector<Finding> findings;
  CheckSameNames(set, limits, &findings);
  CheckFarPoints(set, limits, &findings);
  CheckStations(set, &findings);
  return findings;
}

}  // namespace pqv
