/*
 * Compares the tree search with a plain look at all pairs, then checks single queries and the
 * cases where no other point exists. The seed is fixed, so each run tests the same points.
 */
#include "points/nearest_neighbour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace pqv {
namespace {

TEST(NearestNeighbours, AgreeWithLookingAtEveryPair) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> spread(0, 1000);
  std::vector<PlanePoint> points;
  // Rounding y down to whole steps of 50 leaves about twenty values for 400 points, so splits on y
  // meet many ties.
  for (int i = 0; i < 400; ++i) points.push_back({spread(random), std::floor(spread(random) / 50)});
  points.push_back(points[3]);           // a repeat: its neighbour is 0 away
  points.push_back({1e7, -1e7});         // far off
  std::vector<Neighbour> found = NearestNeighbours(points);
  for (size_t i = 0; i < points.size(); ++i) {
    double best = INFINITY;
    for (size_t j = 0; j < points.size(); ++j) {
      if (j != i) best = std::min(best, std::hypot(points[i].x - points[j].x, points[i].y - points[j].y));
    }
    EXPECT_DOUBLE_EQ(found[i].distance, best) << i;
    EXPECT_NE(found[i].index, i);
  }
  EXPECT_EQ(found[3].distance, 0);
}

TEST(PlaneIndex, FindsTheNearestToAnyPlace) {
  PlaneIndex index({{0, 0}, {10, 0}, {0, 10}});
  EXPECT_EQ(index.Nearest({9, 1}).index, 1u);
  EXPECT_DOUBLE_EQ(index.Nearest({0, 7}).distance, 3.0);
  // Without (10,0) the squared distances are 82 to (0,0) and 162 to (0,10).
  EXPECT_EQ(index.Nearest({9, 1}, 1).index, 0u);  // the nearest left out
  EXPECT_TRUE(std::isinf(PlaneIndex({}).Nearest({1, 1}).distance));
}

TEST(NearestNeighbours, ALonePointHasNone) {
  EXPECT_TRUE(NearestNeighbours({}).empty());
  std::vector<Neighbour> one = NearestNeighbours({{5, 5}});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].index, 0u);
  EXPECT_EQ(one[0].distance, 0);
}

}  // namespace
}  // namespace pqv
