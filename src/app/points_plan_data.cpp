/*
 * Turns a window's text into one PlanData that can be drawn, searched and reported on.
 * ReadPlanData settles the kind, reads the points, then fills the code tables, rays, findings,
 * code lines, bounds and search index, later steps building on earlier ones. These tables refer to
 * points by their place in set.points, so that vector must keep its order once read. Nearest and
 * PointsOfLine answer from the finished tables.
 */
#include "app/points_plan_data.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>

namespace pqv {

bool PlanData::Drawn(const Point& point) {
  return std::isfinite(point.east) && std::isfinite(point.north);
}

std::optional<size_t> PlanData::Nearest(double east, double north) const {
  if (!index || index->size() == 0) return std::nullopt;
  // The index counts drawn points, not those of the set: if point 1 of 0, 1, 2 is not finite,
  // place 1 of the index is point 2, which indexed gives back.
  return indexed[index->Nearest({east, north}).index];
}

std::vector<size_t> PlanData::PointsOfLine(size_t line) const {
  auto line_of = [this](size_t point) { return set.points[point].line; };
  // by_line is sorted by line, so a line's points stand together; for a line without points the
  // loop ends at once and the list stays empty.
  auto first = std::lower_bound(by_line.begin(), by_line.end(), line,
                                [&](size_t point, size_t l) { return line_of(point) < l; });
  std::vector<size_t> found;
  for (auto it = first; it != by_line.end() && line_of(*it) == line; ++it) found.push_back(*it);
  return found;
}

std::shared_ptr<const PlanData> ReadPlanData(std::string_view text,
                                             std::optional<PointKind> wanted,
                                             std::shared_ptr<const CodeTable> table) {
  static std::atomic<std::uint64_t> serials{0};
  auto data = std::make_shared<PlanData>();
  // Serials start at 1, which leaves 0 free to mean that no plan was seen yet; the atomic keeps
  // them distinct across threads.
  data->serial = ++serials;
  KindDetection detection = DetectPointKind(text);
  for (const KindVerdict& verdict : detection.fits) data->fits.push_back(verdict.kind);
  if (data->fits.empty()) {
    data->no_points = detection.misfits.empty() ? "" : detection.misfits.front().why;
    return data;
  }
  data->kind = data->fits.front();
  if (wanted && std::find(data->fits.begin(), data->fits.end(), *wanted) != data->fits.end()) {
    data->kind = *wanted;
  }
  data->set = ReadPoints(text, data->kind);
  const std::vector<Point>& points = data->set.points;
  data->no_points = data->set.no_points;
  data->findings = CheckSurvey(data->set);

  std::map<std::string, std::uint32_t> code_index;
  data->code_of.reserve(points.size());
  std::vector<PlanePoint> plane;
  plane.reserve(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    const Point& point = points[i];
    // Codes A, B, A give code_of 0, 1, 0 and counts 2 and 1: a new code takes the next place in
    // codes.
    auto [it, added] =
        code_index.try_emplace(point.code, static_cast<std::uint32_t>(data->codes.size()));
    if (added) data->codes.push_back({point.code, 0});
    ++data->codes[it->second].count;
    data->code_of.push_back(it->second);
    if (!PlanData::Drawn(point)) {
      ++data->not_finite;
      continue;
    }
    plane.push_back({point.east, point.north});
    data->indexed.push_back(i);
    if (point.observed && point.station && PlanData::Drawn(points[*point.station])) {
      data->rays.emplace_back(*point.station, i);
    }
  }

  if (table && !table->entries.empty()) {
    LineWork work = BuildCodeLines(points, *table);
    for (LineFinding& finding : work.findings) {
      Finding found{FindingKind::kCodeLine, finding.points, {}, std::move(finding.message)};
      for (size_t point : found.points) found.lines.push_back(points[point].line);
      data->findings.push_back(std::move(found));
    }
    for (const CodeLine& line : work.lines) {
      for (size_t point : line.points) {
        PlanCode& code = data->codes[data->code_of[point]];
        // A code that has drawn one closed line stays closed, whatever its later lines are.
        if (code.kind != CodeKind::kClosedLine) code.kind = line.closed ? CodeKind::kClosedLine : CodeKind::kLine;
        code.colour = line.colour;
      }
    }
    data->lines = std::move(work.lines);
  }

  data->finding_of.assign(points.size(), 0);
  for (size_t f = 0; f < data->findings.size(); ++f) {
    for (size_t point : data->findings[f].points) {
      if (data->finding_of[point] == 0) data->finding_of[point] = static_cast<std::uint32_t>(f + 1);
    }
  }

  if (!data->indexed.empty()) {
    PlanBounds& b = data->bounds;
    const Point& first = points[data->indexed.front()];
    // Started from a drawn point, not from zeros, which would stretch the bounds to the origin.
    b = {first.east, first.east, first.north, first.north};
    for (size_t i : data->indexed) {
      const Point& p = points[i];
      b.min_east = std::min(b.min_east, p.east);
      b.max_east = std::max(b.max_east, p.east);
      b.min_north = std::min(b.min_north, p.north);
      b.max_north = std::max(b.max_north, p.north);
    }
  }
  data->index = std::make_unique<PlaneIndex>(std::move(plane));
  data->by_line.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) data->by_line[i] = i;
  // Stable, so points of one line keep their order in the set.
  std::stable_sort(data->by_line.begin(), data->by_line.end(),
                   [&](size_t a, size_t b) { return points[a].line < points[b].line; });
  return data;
}

}  // namespace pqv
