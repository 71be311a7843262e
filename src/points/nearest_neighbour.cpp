/*
 * Finds nearest neighbours with a k-d tree that has no node objects: Build partly sorts order_ so
 * that the middle of a range splits it, and Visit walks the same ranges by the same middle and
 * depth rule, so the two must change together. The points themselves stay in place, so the indexes
 * given out match the caller's order.
 */
#include "points/nearest_neighbour.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pqv {

// The tree is the index array itself: the median of a range splits it, on x
// at even depths and on y at odd ones.
struct PlaneIndex::Search {
  PlanePoint place;
  size_t skip;
  size_t best;
  double best_squared;
};

PlaneIndex::PlaneIndex(std::vector<PlanePoint> points)
    : points_(std::move(points)), order_(points_.size()) {
  for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
  Build(0, order_.size(), 0);
}

double PlaneIndex::Axis(size_t index, int depth) const {
  return depth % 2 == 0 ? points_[index].x : points_[index].y;
}

void PlaneIndex::Build(size_t begin, size_t end, int depth) {
  if (end - begin < 2) return;
  size_t middle = begin + (end - begin) / 2;
  // Only the median need be in its final place, with nothing greater before it and nothing smaller
  // after it; points equal on the axis may land on either side.
  std::nth_element(order_.begin() + static_cast<std::ptrdiff_t>(begin),
                   order_.begin() + static_cast<std::ptrdiff_t>(middle),
                   order_.begin() + static_cast<std::ptrdiff_t>(end),
                   [&](size_t a, size_t b) { return Axis(a, depth) < Axis(b, depth); });
  Build(begin, middle, depth + 1);
  Build(middle + 1, end, depth + 1);
}

void PlaneIndex::Visit(size_t begin, size_t end, int depth, Search* search) const {
  if (begin >= end) return;
  size_t middle = begin + (end - begin) / 2;
  size_t here = order_[middle];
  const PlanePoint& q = search->place;
  if (here != search->skip) {
    double dx = points_[here].x - q.x, dy = points_[here].y - q.y;
    double squared = dx * dx + dy * dy;
    if (squared < search->best_squared) {
      search->best_squared = squared;
      search->best = here;
    }
  }
  // The signed distance to the splitting line picks the half to search first. The other half can
  // hold a nearer point only if the line itself is nearer than the best: with gap -3 and
  // best_squared 4, 9 is not below 4 and the right half is skipped.
  double gap = (depth % 2 == 0 ? q.x : q.y) - Axis(here, depth);
  if (gap < 0) {
    Visit(begin, middle, depth + 1, search);
    if (gap * gap < search->best_squared) Visit(middle + 1, end, depth + 1, search);
  } else {
    Visit(middle + 1, end, depth + 1, search);
    if (gap * gap < search->best_squared) Visit(begin, middle, depth + 1, search);
  }
}

Neighbour PlaneIndex::Nearest(PlanePoint place, size_t skip) const {
  // Starting from skip and infinity gives these back unchanged when there is no other point.
  Search search{place, skip, skip, std::numeric_limits<double>::infinity()};
  Visit(0, order_.size(), 0, &search);
  return {search.best, std::sqrt(search.best_squared)};
}

std::vector<Neighbour> NearestNeighbours(std::vector<PlanePoint> points) {
  const PlaneIndex index(std::move(points));
  std::vector<Neighbour> neighbours(index.size());
  for (size_t i = 0; i < index.size(); ++i) {
    neighbours[i] = index.Nearest(index.Place(i), i);
    if (neighbours[i].index == i) neighbours[i].distance = 0;  // a lone point
  }
  return neighbours;
}

}  // namespace pqv
