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

// The points indexed once, asked for the nearest to any place many times.
class PlaneIndex {
 public:
  explicit PlaneIndex(std::vector<PlanePoint> points);

  // The nearest point to the place, the point at index `skip` left out; with
  // no point to give, index `skip` and distance infinity.
  Neighbour Nearest(PlanePoint place, size_t skip = static_cast<size_t>(-1)) const;
  size_t size() const { return points_.size(); }
  PlanePoint Place(size_t index) const { return points_[index]; }

 private:
  struct Search;
  double Axis(size_t index, int depth) const;
  void Build(size_t begin, size_t end, int depth);
  void Visit(size_t begin, size_t end, int depth, Search* search) const;

  std::vector<PlanePoint> points_;
  std::vector<size_t> order_;  // the tree: the median of a range splits it
};

std::vector<Neighbour> NearestNeighbours(std::vector<PlanePoint> points);

}  // namespace pqv
