/*
 * Fits transformations to made points whose true parameters are known. Move applies a case's
 * formulas to the site's points to make the targets, and FitTransformation has to find the numbers
 * again, on exact data to rounding and on noisy data to millimetres. Further tests cover the
 * marking of suspect points and the refusals. The refusal tests look for pieces of the Chinese
 * messages, so they depend on the language Speak answers in.
 */
#include "transform/fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "transform/grid_definition.h"
#include "transform/testing/made_points.h"

namespace pqv {
namespace {

using testing::MadeCommonPoints;
using testing::SitePoints;

constexpr double kDegree = std::numbers::pi / 180;

// A plane transformation written out as a surveyor's formulas, to make targets with.
struct PlaneCase {
  // Shown with SCOPED_TRACE, to tell which case of the loop failed.
  const char* what;
  PlaneModel model;
  HeightModel height;
  // East becomes te + a11 * east + a12 * north, north becomes tn + a21 * east + a22 * north.
  double te, tn, a11, a12, a21, a22;
  double h0, he, hn;  // about the site's first point
};

// A scale of 18.5 ppm and a turn of 1.25 degrees in one pair of factors; the scale and rotation
// test expects these two numbers back.
const double kCos = 1.0000185 * std::cos(1.25 * kDegree), kSin = 1.0000185 * std::sin(1.25 * kDegree);
const PlaneCase kPlaneCases[] = {
    {"similarity", PlaneModel::kSimilarity4, HeightModel::kNone, -4123.456, 2210.987, kCos, -kSin, kSin, kCos, 0, 0, 0},
    {"similarity turned back", PlaneModel::kSimilarity4, HeightModel::kShift, 812.5, -95002.25,
     std::cos(-0.3 * kDegree), -std::sin(-0.3 * kDegree), std::sin(-0.3 * kDegree), std::cos(-0.3 * kDegree), 2.345, 0, 0},
    {"affine", PlaneModel::kAffine6, HeightModel::kPlane, 35.75, -120.5, 1.0000312, 0.0000871, -0.0000433, 0.9999644,
     -1.234, 0.00012, -0.00034},
};

void Move(const PlaneCase& c, GridPoint* p) {
  // Both are copied first: the new north and the height need the old east, which the next line
  // overwrites.
  const double e = p->east, n = p->north;
  p->east = c.te + c.a11 * e + c.a12 * n;
  p->north = c.tn + c.a21 * e + c.a22 * n;
  // The height plane is taken about the first point, so there the height changes by h0 alone.
  const Point first = SitePoints().front();
  if (p->height) *p->height += c.h0 + c.he * (e - first.east) + c.hn * (n - first.north);
}

TEST(FitTransformation, GivesBackTheParametersOfExactPlaneCases) {
  for (const PlaneCase& c : kPlaneCases) {
    SCOPED_TRACE(c.what);
    std::vector<CommonPoint> common = MadeCommonPoints(SitePoints(), [&](GridPoint* p) { Move(c, p); });
    FitOptions options;
    options.model = c.model;
    options.height = c.height;
    FitResult fit = FitTransformation(common, options);
    ASSERT_TRUE(fit.ok) << fit.message;
    const Transformation& t = fit.transformation;
    // The matrix is held far tighter than the shifts: an error of 1e-12 in it, times a north of
    // some 3.4 million metres, already moves a shift by 3.4 micrometres.
    EXPECT_NEAR(t.a11, c.a11, 1e-12);
    EXPECT_NEAR(t.a12, c.a12, 1e-12);
    EXPECT_NEAR(t.a21, c.a21, 1e-12);
    EXPECT_NEAR(t.a22, c.a22, 1e-12);
    // The shifts are the site's carried to the grid's origin, 3400 km off: the
    // matrix's last digits move them by some micrometres.
    EXPECT_NEAR(t.te, c.te, 1e-5);
    EXPECT_NEAR(t.tn, c.tn, 1e-5);
    ASSERT_EQ(fit.residuals.size(), common.size());
    // A few units in the last place of a seven-digit north (4.7e-10 m).
    constexpr double kExact = 2e-9;
    for (const Residual& r : fit.residuals) {
      EXPECT_NEAR(r.de, 0, kExact) << r.name;
      EXPECT_NEAR(r.dn, 0, kExact) << r.name;
      // A height residual must appear exactly when the case has a height model.
      EXPECT_EQ(r.dh.has_value(), c.height != HeightModel::kNone);
      if (r.dh) {
        EXPECT_NEAR(*r.dh, 0, 1e-9) << r.name;
      }
      EXPECT_FALSE(r.marked);
    }
    EXPECT_LT(fit.rms_plane, kExact);
    EXPECT_EQ(fit.used, common.size());
  }
}

TEST(FitTransformation, SaysTheSimilarityAsScaleAndRotation) {
  std::vector<CommonPoint> common = MadeCommonPoints(SitePoints(), [](GridPoint* p) { Move(kPlaneCases[0], p); });
  // Empty options mean the defaults: a similarity of four parameters, no heights, no tolerance.
  FitResult fit = FitTransformation(common, {});
  ASSERT_TRUE(fit.ok) << fit.message;
  EXPECT_NEAR((SimilarityScale(fit.transformation) - 1) * 1e6, 18.5, 1e-6);
  EXPECT_NEAR(SimilarityRotation(fit.transformation) / kDegree, 1.25, 1e-10);
}

TEST(FitTransformation, MarksABadPointAndFitsWithoutIt) {
  std::vector<CommonPoint> common =
      MadeCommonPoints(SitePoints(), [](GridPoint* p) { Move(kPlaneCases[2], p); }, true);
  // An affine fit bends towards the wrong point and spreads part of the 60 mm over the others, so
  // the checks below ask for K5 alone to be marked and an RMS over 15 mm, not for an exact
  // residual.
  common[4].target.east += 0.060;  // K5 set up on the wrong mark
  FitOptions options;
  options.model = PlaneModel::kAffine6;
  options.height = HeightModel::kPlane;
  FitResult fit = FitTransformation(common, options);
  ASSERT_TRUE(fit.ok) << fit.message;
  for (const Residual& r : fit.residuals) EXPECT_EQ(r.marked, r.name == "K5") << r.name;
  EXPECT_GT(fit.rms_plane, 0.015);

  options.without = {"K5"};
  FitResult again = FitTransformation(common, options);
  ASSERT_TRUE(again.ok) << again.message;
  EXPECT_EQ(again.used, common.size() - 1);
  EXPECT_LT(again.rms_plane, 0.003);
  ASSERT_TRUE(again.rms_height);
  EXPECT_LT(*again.rms_height, 0.003);
  // The list still holds every common point after one is left out; only its used flag tells them
  // apart.
  for (const Residual& r : again.residuals) {
    EXPECT_EQ(r.used, r.name != "K5");
    // The left-out point keeps its residual, now that of the good fit.
    if (r.name == "K5") {
      // K5 no longer pulls on the fit, so nearly all of its 60 mm shows; the 5 mm leave room for
      // noise.
      EXPECT_NEAR(r.de, 0.060, 0.005);
    }
  }
  // The noise is within 2 mm: the parameters come back to within its effect.
  EXPECT_NEAR(again.transformation.a11, kPlaneCases[2].a11, 2e-5);
  // The fitted h0 is the height shift at the fit's own origin (e0, n0), the case's h0 that at the
  // site's first point. The fitted plane is therefore worked out at the first point before the two
  // are compared.
  EXPECT_NEAR(again.transformation.h0 + again.transformation.he * (SitePoints()[0].east - again.transformation.e0) +
                  again.transformation.hn * (SitePoints()[0].north - again.transformation.n0),
              kPlaneCases[2].h0, 0.003);
}

TEST(FitTransformation, MarksWhatATolerancePasses) {
  std::vector<CommonPoint> common =
      MadeCommonPoints(SitePoints(), [](GridPoint* p) { Move(kPlaneCases[0], p); }, true);
  FitOptions options;
  // With a tolerance set, the rule of three times the RMS is not used. The default model has no
  // heights, so the plane residual alone decides the mark.
  options.tolerance = 0.0015;
  FitResult fit = FitTransformation(common, options);
  ASSERT_TRUE(fit.ok);
  size_t marked = 0;
  for (const Residual& r : fit.residuals) {
    EXPECT_EQ(r.marked, r.plane > 0.0015) << r.name;
    marked += r.marked;
  }
  // Without this the loop would also pass if no residual exceeded the tolerance.
  EXPECT_GT(marked, 0u);
}

struct Refusal {
  const char* what;
  PlaneModel model;
  HeightModel height;
  // Indexes from 0, so {0, 4, 2} picks K1, K5 and K3.
  std::vector<size_t> points;  // of the site
  std::vector<std::string> without;
  // A piece of the message, enough to tell which check refused.
  const char* says;
};

TEST(FitTransformation, RefusesWhatCannotBeFitted) {
  // K1, K5 and K3 lie on one line across the site, K1 and K3 not quite on it.
  std::vector<Point> site = SitePoints();
  site[4].east = site[0].east + 0.5 * (site[2].east - site[0].east);
  site[4].north = site[0].north + 0.5 * (site[2].north - site[0].north);
  // The two height plane cases use a similarity, for which their two or three points suffice. The
  // plane fit thus succeeds and the refusal has to come from the heights.
  const Refusal refusals[] = {
      {"one point for four", PlaneModel::kSimilarity4, HeightModel::kNone, {0}, {}, "至少 2 个"},
      {"two points for six", PlaneModel::kAffine6, HeightModel::kNone, {0, 1}, {}, "至少 3 个"},
      {"a line for six", PlaneModel::kAffine6, HeightModel::kNone, {0, 4, 2}, {}, "一条直线"},
      {"a line for the height plane", PlaneModel::kSimilarity4, HeightModel::kPlane, {0, 4, 2}, {}, "一条直线"},
      {"two heights for a plane", PlaneModel::kSimilarity4, HeightModel::kPlane, {0, 1}, {}, "至少 3 个"},
      {"left out to too few", PlaneModel::kSimilarity4, HeightModel::kNone, {0, 1}, {"K2"}, "至少 2 个"},
      {"an unknown name", PlaneModel::kSimilarity4, HeightModel::kNone, {0, 1, 2}, {"K9"}, "不是共同点"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    std::vector<Point> chosen;
    for (size_t i : r.points) chosen.push_back(site[i]);
    // The targets come from the affine case for all models: these refusals turn on the number,
    // layout and names of the points, not on how well they match.
    std::vector<CommonPoint> common = MadeCommonPoints(chosen, [](GridPoint* p) { Move(kPlaneCases[2], p); });
    FitOptions options;
    options.model = r.model;
    options.height = r.height;
    options.without = r.without;
    FitResult fit = FitTransformation(common, options);
    EXPECT_FALSE(fit.ok);
    EXPECT_NE(fit.message.find(r.says), std::string::npos) << fit.message;
  }
}

TEST(FitTransformation, SevenParametersNeedBothSystems) {
  std::vector<CommonPoint> common = MadeCommonPoints(SitePoints(), [](GridPoint*) {});
  FitOptions options;
  options.model = PlaneModel::kHelmert7;
  // Only the source is set, so the message has to name the target's system.
  options.source.epsg = 2435;
  FitResult fit = FitTransformation(common, options);
  EXPECT_FALSE(fit.ok);
  EXPECT_NE(fit.message.find("目标的坐标系"), std::string::npos) << fit.message;
  // A geographic system is known to PROJ but is no grid, so this one must be refused for another
  // reason than the missing target.
  options.target.epsg = 4490;  // CGCS2000 in degrees
  fit = FitTransformation(common, options);
  EXPECT_FALSE(fit.ok);
  EXPECT_NE(fit.message.find("经纬度"), std::string::npos) << fit.message;
}

}  // namespace
}  // namespace pqv
