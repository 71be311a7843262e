#include "export/coordinate_system_list.h"

#include <gtest/gtest.h>

namespace pqv {
namespace {

TEST(CoordinateSystemList, HoldsTheSystemsSurveyorsNameByTheirNames) {
  struct Case {
    int epsg;
    const char* name;
    bool geographic;
  } cases[] = {
      {4547, "CGCS2000 / 3-degree Gauss-Kruger CM 114E", false},
      {4490, "China Geodetic Coordinate System 2000", true},
      {4326, "WGS 84", true},
      {32650, "WGS 84 / UTM zone 50N", false},
  };
  for (const Case& c : cases) {
    const KnownCoordinateSystem* found = FindKnownCoordinateSystem(c.epsg);
    ASSERT_NE(found, nullptr) << c.epsg;
    EXPECT_EQ(found->name, c.name);
    EXPECT_EQ(found->geographic, c.geographic) << c.epsg;
  }
  // Neither deprecated systems nor what is no system of points on a map.
  EXPECT_EQ(FindKnownCoordinateSystem(5773), nullptr);   // EGM96 height, vertical
  EXPECT_EQ(FindKnownCoordinateSystem(4978), nullptr);   // WGS 84 geocentric
  EXPECT_EQ(FindKnownCoordinateSystem(999999), nullptr);
}

}  // namespace
}  // namespace pqv
