/*
 * Checks the pairing by name with small made lists: order, counts and repeats in one test, the two
 * refusals in the other.
 */
#include "transform/common_points.h"

#include <gtest/gtest.h>

namespace pqv {
namespace {

// The north is the same for all, so the east alone decides whether two points share a place.
Point At(const char* name, double east, size_t line) {
  Point p;
  p.name = name;
  p.east = east;
  p.north = 100;
  p.line = static_cast<uint32_t>(line);
  return p;
}

TEST(MatchCommonPoints, PairsTheSameNamesInTheSourcesOrder) {
  // The second A repeats the first's place on another line, so it must add neither a pair nor a
  // count.
  const std::vector<Point> source = {At("A", 1, 1), At("B", 2, 2), At("C", 3, 3), At("A", 1, 4)};
  const std::vector<Point> target = {At("C", 30, 1), At("D", 40, 2), At("A", 10, 3)};
  CommonPoints common = MatchCommonPoints(source, target);
  ASSERT_TRUE(common.refusal.empty()) << common.refusal;
  ASSERT_EQ(common.points.size(), 2u);
  EXPECT_EQ(common.points[0].name, "A");
  EXPECT_EQ(common.points[0].target.east, 10);
  EXPECT_EQ(common.points[1].name, "C");
  EXPECT_EQ(common.only_in_source, 1u);
  EXPECT_EQ(common.only_in_target, 1u);
}

TEST(MatchCommonPoints, RefusesANameAtTwoPlacesAndNoCommonName) {
  CommonPoints twice = MatchCommonPoints({At("A", 1, 1), At("A", 2, 7)}, {At("A", 1, 1)});
  // The refusal has to name both lines, 1 and 7.
  EXPECT_NE(twice.refusal.find("第 1 行和第 7 行"), std::string::npos) << twice.refusal;
  CommonPoints none = MatchCommonPoints({At("A", 1, 1)}, {At("B", 1, 1)});
  EXPECT_NE(none.refusal.find("没有同名"), std::string::npos) << none.refusal;
}

}  // namespace
}  // namespace pqv
