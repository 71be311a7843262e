#include "transform/moved_points.h"

#include <gtest/gtest.h>

#include <vector>

#include "export/testing/random_site.h"

namespace pqv {
namespace {

// Over random sites: a move changes the places only; every point's name, its
// code with the control words after it, its lack of a height and its order
// come through as they were.
TEST(MovePoints, KeepsNamesCodesTheirWordsAndOrder) {
  auto move = [](GridPoint* point) {
    point->east += 100.5;
    point->north -= 20.25;
    if (point->height) *point->height += 1.5;
    return true;
  };
  for (unsigned seed = 1; seed <= 3; ++seed) {
    PointSet set;
    set.points = test::RandomSite(seed);
    std::vector<Point> expected = set.points;
    for (Point& p : expected) {
      GridPoint place{p.east, p.north, p.height};
      move(&place);
      p.east = place.east, p.north = place.north, p.height = place.height;
    }
    const MovedPoints moved = MovePoints(set, move);
    ASSERT_TRUE(moved.ok) << moved.message;
    EXPECT_EQ(moved.points, set.points.size());
    EXPECT_EQ(moved.text, test::CoordinateLines(expected)) << "seed " << seed;
  }
}

}  // namespace
}  // namespace pqv
