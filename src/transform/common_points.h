// The points of the same name in the source and in the target: the points a
// transformation is fitted on.
#pragma once

#include <string>
#include <vector>

#include "points/point_set.h"

namespace pqv {

struct CommonPoint {
  std::string name;  // bytes of code page 936
  Point source, target;
};

struct CommonPoints {
  std::vector<CommonPoint> points;  // in the source's order
  size_t only_in_source = 0, only_in_target = 0;
  std::string refusal;  // UTF-8: why no fit can be made of them, when one cannot
};

// Matches by name, the bytes as they stand. A name that stands twice in one
// set at the same place counts once; at two places it is refused, as either
// could be the one meant.
CommonPoints MatchCommonPoints(const std::vector<Point>& source, const std::vector<Point>& target);

}  // namespace pqv
