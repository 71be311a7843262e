// The nearest other point of every point in the plane, in O(n log n) however
// the points lie (a k-d tree, not a grid that one far point would spoil).
#pragma once

#include <cstddef>
#include <vector>

namespace pqv {

struct PlanePoint {
  double x = 0;
  double y = 0;
};

struct Neighbour {
  size_t index = 0;     // of the nearest other point; itself when there is none
  double distance = 0;  // to it; 0 when there is none
};

std::vector<Neighbour> NearestNeighbours(const std::vector<PlanePoint>& points);

}  // namespace pqv
