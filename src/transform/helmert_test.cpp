/*
 * Checks the seven-parameter fit against PROJ's own helmert, and the inverse against the forward.
 * The first test sends made points through a PROJ pipeline from one grid to the other and expects
 * the fit to find the parameters that the pipeline was given, once in each sign convention. The
 * others cover points that lack heights and the way there and back on geocentric coordinates.
 */
#include "transform/helmert.h"

#include <gtest/gtest.h>

#include "transform/fit.h"
#include "transform/grid_definition.h"
#include "transform/parameter_file.h"
#include "transform/testing/made_points.h"

namespace pqv {
namespace {

// Beijing 1954 and CGCS2000, both 3-degree Gauss-Krüger CM 114E.
constexpr int kBeijing = 2435, kCgcs = 4547;

std::string Steps(int epsg, bool to_geocentric) {
  GridDefinition grid;
  std::string error;
  EXPECT_TRUE(DefineGrid(CoordinateSystem{epsg}, &grid, &error)) << error;
  return to_geocentric ? GridToGeocentricSteps(grid) : GeocentricToGridSteps(grid);
}

// A city's control, 40 km across, so that the rotations are well determined.
std::vector<Point> CityPoints() {
  std::vector<Point> points = testing::SitePoints();
  for (Point& p : points) {
    // Distances from a fixed place in the site grow 80 times, so a point 250 m east of 512345.678
    // comes to 520000. Heights stay as they are.
    p.east = 500000 + (p.east - 512345.678) * 80;
    p.north = 3378901.234 + (p.north - 3378901.234) * 80;
  }
  return points;
}

TEST(FitHelmert, GivesBackParametersMadeWithProjsHelmertInEachConvention) {
  for (HelmertConvention convention : {HelmertConvention::kPositionVector, HelmertConvention::kCoordinateFrame}) {
    SCOPED_TRACE(std::string(ConventionName(convention)));
    const std::string pipeline = "+proj=pipeline " + Steps(kBeijing, true) +
                                 " +step +proj=helmert +x=-15.8 +y=154.4 +z=82.3 +rx=0.35 +ry=-1.2 +rz=2.75"
                                 " +s=-3.25 +convention=" +
                                 std::string(ConventionName(convention)) + " " + Steps(kCgcs, false);
    ProjPipeline made;
    std::string error;
    ASSERT_TRUE(made.Start(pipeline, &error)) << error;
    std::vector<CommonPoint> common = testing::MadeCommonPoints(CityPoints(), [&](GridPoint* p) {
      Xyz xyz{p->east, p->north, *p->height};
      // A failed ASSERT leaves this lambda, not the test, and the point then keeps its source
      // place.
      ASSERT_TRUE(made.Forward(&xyz));
      *p = {xyz[0], xyz[1], xyz[2]};
    });
    FitOptions options;
    options.model = PlaneModel::kHelmert7;
    options.convention = convention;
    options.source.epsg = kBeijing;
    options.target.epsg = kCgcs;
    FitResult fit = FitTransformation(common, options);
    ASSERT_TRUE(fit.ok) << fit.message;
    const Transformation& t = fit.transformation;
    // A rotation of 1e-5 seconds is about 4.8e-11 rad, which moves a point 6.4 million metres from
    // the geocentre by 0.3 mm. The shifts trade against such small turns, hence their wider
    // tolerance of 1 mm.
    EXPECT_NEAR(t.tx, -15.8, 1e-3);
    EXPECT_NEAR(t.ty, 154.4, 1e-3);
    EXPECT_NEAR(t.tz, 82.3, 1e-3);
    EXPECT_NEAR(t.rx, 0.35, 1e-5);
    EXPECT_NEAR(t.ry, -1.2, 1e-5);
    EXPECT_NEAR(t.rz, 2.75, 1e-5);
    EXPECT_NEAR(t.scale_ppm, -3.25, 1e-5);
    for (const Residual& r : fit.residuals) {
      EXPECT_LT(r.plane, 1e-6) << r.name;
      ASSERT_TRUE(r.dh);
      EXPECT_LT(std::abs(*r.dh), 1e-6) << r.name;
    }
  }
}

TEST(FitHelmert, HeightsAreAllUsedOrNone) {
  std::vector<CommonPoint> common = testing::MadeCommonPoints(CityPoints(), [](GridPoint*) {});
  // One missing height among points that have theirs must refuse the fit and name the point.
  common[3].target.height.reset();
  FitOptions options;
  options.model = PlaneModel::kHelmert7;
  options.source.epsg = kBeijing;
  options.target.epsg = kCgcs;
  FitResult fit = FitTransformation(common, options);
  EXPECT_FALSE(fit.ok);
  EXPECT_NE(fit.message.find("K4"), std::string::npos) << fit.message;
  // With no heights at all the fit goes through, but it can report no height residuals.
  for (CommonPoint& p : common) p.source.height.reset(), p.target.height.reset();
  fit = FitTransformation(common, options);
  ASSERT_TRUE(fit.ok) << fit.message;
  for (const Residual& r : fit.residuals) EXPECT_FALSE(r.dh);
}

TEST(HelmertInverse, UndoesTheForwardExactly) {
  Transformation t;
  t.model = PlaneModel::kHelmert7;
  // The rotations are large on purpose: 100 seconds is about 4.85e-4 rad, and its square over 6.2
  // million metres is about 1.5 m. An inverse that merely transposed R would miss the 1e-8 below
  // by far.
  t.tx = 100, t.ty = -200, t.tz = 50, t.rx = 30, t.ry = -40, t.rz = 100, t.scale_ppm = 25;
  for (HelmertConvention convention : {HelmertConvention::kPositionVector, HelmertConvention::kCoordinateFrame}) {
    t.convention = convention;
    const Xyz source{-2200000.125, 5000000.5, 3000000.75};
    const Xyz back = HelmertInverse(t, HelmertForward(t, source));
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(back[i], source[i], 1e-8);
  }
}

}  // namespace
}  // namespace pqv
