// The survey check of a point set: what a surveyor looks at before leaving
// the site. Each finding names the points and the lines they came from.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "points/point_set.h"

namespace pqv {

enum class FindingKind {
  kSameNameApart,               // one name, coordinates that differ
  kFarFromOthers,               // far from every other point, against the median spacing
  kStationWithoutObservations,  // angle data: a station that no observation uses
  kObservedBeforeStation,       // angle data: reduced from 0, 0, 0 as no station came before
  kCodeLine,                    // a line of the code table: one point, too few to close, crossing itself
};

struct Finding {
  FindingKind kind;
  std::vector<size_t> points;  // indices into the set's points
  std::vector<size_t> lines;   // their line numbers, in the same order
  std::string message;         // UTF-8
};

struct CheckLimits {
  // Two points of one name closer than this (in plan and in height) are one point.
  double same_point_tolerance = 0.010;  // metres
  // A point whose nearest neighbour is this many median spacings away is far
  // from all others. Needs 3 points or more.
  double far_factor = 20;
};

std::vector<Finding> CheckSurvey(const PointSet& set, const CheckLimits& limits = {});

}  // namespace pqv
