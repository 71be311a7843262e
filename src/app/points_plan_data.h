// What the plan of the window's points shows, read from the text in one go:
// the points of the kind chosen (or of the first kind that fits), the codes
// with their counts, the observation rays, the survey check's findings, and
// an index for finding the point under the mouse. Built off the UI thread;
// read-only once built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kinds/kind_detection.h"
#include "linework/code_lines.h"
#include "points/nearest_neighbour.h"
#include "points/point_set.h"
#include "points/survey_check.h"

namespace pqv {

struct PlanBounds {
  double min_east = 0, max_east = 0, min_north = 0, max_north = 0;
};

struct PlanCode {
  std::string code;  // bytes of code page 936; empty for the points without one
  size_t count = 0;
  CodeKind kind = CodeKind::kPoint;  // what its points draw: a line, a closed line or none
  int colour = 0;                    // its lines' colour index in the table; 0: none given
};

struct PlanData {
  std::uint64_t serial = 0;     // different for every plan read in this run
  std::vector<PointKind> fits;  // the kinds the text fits, the first the best
  PointKind kind = nullptr;     // the kind chosen; null when none fits
  PointSet set;                 // read as that kind; empty when none fits
  std::string no_points;        // UTF-8: why there is nothing to show, when there is not
  std::vector<Finding> findings;  // the survey check's, then the code lines'
  std::vector<CodeLine> lines;    // of the code table, when one is chosen
  std::vector<PlanCode> codes;         // in the order they first appear in the text
  std::vector<std::uint32_t> code_of;  // per point: its index in codes
  // Per point: 1 + the index of the first finding that names it, 0 for none.
  std::vector<std::uint32_t> finding_of;
  // Observation rays: station point index, observed point index.
  std::vector<std::pair<size_t, size_t>> rays;
  PlanBounds bounds;  // of all points; meaningful when there are points
  // Points whose east or north is no finite number (1e999 in the text) are
  // listed but not drawn: they are left out of the bounds, the rays and the index.
  size_t not_finite = 0;
  std::unique_ptr<PlaneIndex> index;  // east, north of the points drawn
  std::vector<size_t> indexed;        // which point each place of the index is
  std::vector<size_t> by_line;        // the point indices, ordered by their lines

  bool Empty() const { return set.points.empty(); }
  static bool Drawn(const Point& point);
  PointKind Kind() const { return kind; }
  // The point nearest to east, north, or nullopt when there are none.
  std::optional<size_t> Nearest(double east, double north) const;
  // The points that come from the 1-based line.
  std::vector<size_t> PointsOfLine(size_t line) const;
};

// Reads the text as the kind wanted where it fits, else as the first kind
// that fits; the points' codes draw lines as the table says, where one is given.
std::shared_ptr<const PlanData> ReadPlanData(std::string_view text,
                                             std::optional<PointKind> wanted,
                                             std::shared_ptr<const CodeTable> table = nullptr);

}  // namespace pqv
