#include "points/nearest_neighbour.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pqv {
namespace {

// The tree is the index array itself: the median of a range splits it, on x
// at even depths and on y at odd ones.
class KdTree {
 public:
  explicit KdTree(const std::vector<PlanePoint>& points) : points_(points), order_(points.size()) {
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    Build(0, order_.size(), 0);
  }

  Neighbour Nearest(size_t query) const {
    Search search{query, query, std::numeric_limits<double>::infinity()};
    Visit(0, order_.size(), 0, &search);
    if (search.best == query) return {query, 0};
    return {search.best, std::sqrt(search.best_squared)};
  }

 private:
  struct Search {
    size_t query;
    size_t best;
    double best_squared;
  };

  double Axis(size_t index, int depth) const {
    return depth % 2 == 0 ? points_[index].x : points_[index].y;
  }

  void Build(size_t begin, size_t end, int depth) {
    if (end - begin < 2) return;
    size_t middle = begin + (end - begin) / 2;
    std::nth_element(order_.begin() + static_cast<std::ptrdiff_t>(begin),
                     order_.begin() + static_cast<std::ptrdiff_t>(middle),
                     order_.begin() + static_cast<std::ptrdiff_t>(end),
                     [&](size_t a, size_t b) { return Axis(a, depth) < Axis(b, depth); });
    Build(begin, middle, depth + 1);
    Build(middle + 1, end, depth + 1);
  }

  void Visit(size_t begin, size_t end, int depth, Search* search) const {
    if (begin >= end) return;
    size_t middle = begin + (end - begin) / 2;
    size_t here = order_[middle];
    const PlanePoint& q = points_[search->query];
    if (here != search->query) {
      double dx = points_[here].x - q.x, dy = points_[here].y - q.y;
      double squared = dx * dx + dy * dy;
      if (squared < search->best_squared) {
        search->best_squared = squared;
        search->best = here;
      }
    }
    double gap = Axis(search->query, depth) - Axis(here, depth);
    bool left_first = gap < 0;
    if (left_first) {
      Visit(begin, middle, depth + 1, search);
      if (gap * gap < search->best_squared) Visit(middle + 1, end, depth + 1, search);
    } else {
      Visit(middle + 1, end, depth + 1, search);
      if (gap * gap < search->best_squared) Visit(begin, middle, depth + 1, search);
    }
  }

  const std::vector<PlanePoint>& points_;
  std::vector<size_t> order_;
};

}  // namespace

std::vector<Neighbour> NearestNeighbours(const std::vector<PlanePoint>& points) {
  KdTree tree(points);
  std::vector<Neighbour> neighbours(points.size());
  for (size_t i = 0; i < points.size(); ++i) neighbours[i] = tree.Nearest(i);
  return neighbours;
}

}  // namespace pqv
