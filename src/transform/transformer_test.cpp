/*
 * Runs made site points through four transformations: a similarity, an affine, and seven
 * parameters in both rotation conventions. One test goes there and back and compares with the
 * start, the other checks that a missing height stays missing.
 */
#include "transform/transformer.h"

#include <gtest/gtest.h>

#include "transform/testing/made_points.h"

namespace pqv {
namespace {

std::vector<Transformation> Transformations() {
  Transformation similarity;
  similarity.te = -4123.456, similarity.tn = 2210.987;
  // With a21 this is a turn of about 1.25 degrees at a scale of about 0.999998.
  similarity.a11 = similarity.a22 = 0.99976;
  similarity.a21 = 0.0218;
  similarity.a12 = -0.0218;
  similarity.height = HeightModel::kShift;
  similarity.h0 = 1.5;
  Transformation affine = similarity;
  affine.model = PlaneModel::kAffine6;
  // These values break the similarity's symmetry, so mixing up matrix elements in the inverse
  // would show.
  affine.a12 = -0.0213, affine.a22 = 1.00004;
  affine.height = HeightModel::kPlane;
  // The plane's origin lies near the site: the first point is 345.678 m east and 98.766 m south of
  // it, so its height changes by 1.5 + 0.0691 + 0.0296, about 1.599 m.
  affine.he = 0.0002, affine.hn = -0.0003, affine.e0 = 512000, affine.n0 = 3379000;
  Transformation seven;
  seven.model = PlaneModel::kHelmert7;
  seven.source.epsg = 2435, seven.target.epsg = 4547;
  seven.tx = -15.8, seven.ty = 154.4, seven.tz = 82.3, seven.rx = 12, seven.ry = -8, seven.rz = 20;
  seven.scale_ppm = -3.25;
  Transformation frame = seven;
  frame.convention = HelmertConvention::kCoordinateFrame;
  return {similarity, affine, seven, frame};
}

TEST(Transformer, InverseUndoesForward) {
  for (const Transformation& t : Transformations()) {
    SCOPED_TRACE(static_cast<int>(t.model));
    Transformer transformer;
    std::string error;
    ASSERT_TRUE(transformer.Start(t, &error)) << error;
    for (const Point& p : testing::SitePoints()) {
      GridPoint point{p.east, p.north, p.height};
      ASSERT_TRUE(transformer.Forward(&point));
      // Without this, a transformer that moved nothing would pass the round trip.
      EXPECT_GT(std::hypot(point.east - p.east, point.north - p.north), 1.0);
      ASSERT_TRUE(transformer.Inverse(&point));
      EXPECT_NEAR(point.east, p.east, 1e-4);
      EXPECT_NEAR(point.north, p.north, 1e-4);
      ASSERT_TRUE(point.height);
      EXPECT_NEAR(*point.height, *p.height, 1e-4);
    }
  }
}

TEST(Transformer, KeepsAPointWithoutHeightWithout) {
  for (const Transformation& t : Transformations()) {
    Transformer transformer;
    std::string error;
    ASSERT_TRUE(transformer.Start(t, &error)) << error;
    GridPoint point{512345.678, 3378901.234, std::nullopt};
    ASSERT_TRUE(transformer.Forward(&point));
    EXPECT_FALSE(point.height);
  }
}

}  // namespace
}  // namespace pqv
