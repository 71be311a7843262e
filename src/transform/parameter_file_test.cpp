/*
 * Checks that a written parameter file reads back as the fit it came from, and that damaged files
 * are refused with a message that says why. Fitted makes the fits for both tests from the same
 * made points, with names and a left-out point chosen to strain the format. The refusals are made
 * by changing one spot in a good file.
 */
#include "transform/parameter_file.h"

#include <gtest/gtest.h>

#include "transform/testing/made_points.h"

namespace pqv {
namespace {

FitResult Fitted(PlaneModel model, HeightModel height) {
  std::vector<CommonPoint> common = testing::MadeCommonPoints(
      testing::SitePoints(),
      [](GridPoint* p) {
        const double e = p->east, n = p->north;
        // Scale 1.0000312 with a small turn, so the four-parameter model can follow the plane
        // change; the height change tilts to the east, which gives the plane model a slope to
        // find.
        p->east = 35.75 + 1.0000312 * e + 0.0000871 * n;
        p->north = -120.5 - 0.0000871 * e + 1.0000312 * n;
        *p->height += 1.25 + 0.0001 * (e - 512345.678);
      },
      true);
  // The literal is split because a hex escape takes in the digits after it, and the "1" would be
  // read as part of \xc6.
  common[0].name = common[0].source.name = "\xbf\xd8\xd6\xc6" "1";  // 控制1 in code page 936
  // A '#' inside a name must not turn the residual's line into a note.
  common[1].name = common[1].source.name = "K#2";
  FitOptions options;
  options.model = model;
  options.height = height;
  // The seven-parameter model goes through geocentric coordinates and needs real grids; the plane
  // models run here with no system named.
  options.source.epsg = model == PlaneModel::kHelmert7 ? 2435 : 0;
  options.target.epsg = model == PlaneModel::kHelmert7 ? 4547 : 0;
  // One point left out, so that both "used" and "left_out" occur in the file.
  options.without = {"K4"};
  FitResult fit = FitTransformation(common, options);
  EXPECT_TRUE(fit.ok) << fit.message;
  return fit;
}

TEST(ParameterFile, ReadsBackWhatWasFitted) {
  const std::pair<PlaneModel, HeightModel> cases[] = {{PlaneModel::kSimilarity4, HeightModel::kNone},
                                                      {PlaneModel::kSimilarity4, HeightModel::kShift},
                                                      {PlaneModel::kAffine6, HeightModel::kPlane},
                                                      {PlaneModel::kHelmert7, HeightModel::kNone}};
  for (auto [model, height] : cases) {
    SCOPED_TRACE(std::string(ModelName(model)) + " " + std::string(HeightName(height)));
    const FitResult fit = Fitted(model, height);
    const std::string text = WriteParameterFile(fit);
    FitResult back;
    std::string error;
    ASSERT_TRUE(ReadParameterFile(text, &back, &error)) << error << "\n" << text;
    const Transformation &t = fit.transformation, &u = back.transformation;
    EXPECT_EQ(u.model, t.model);
    EXPECT_EQ(u.height, t.height);
    EXPECT_EQ(u.source.epsg, t.source.epsg);
    EXPECT_EQ(u.target.epsg, t.target.epsg);
    for (auto field : {&Transformation::a11, &Transformation::a12, &Transformation::a21, &Transformation::a22}) {
      // Near, not equal: a similarity's matrix passes through degrees and ppm, and rounding there
      // can change the last digits.
      EXPECT_NEAR(u.*field, t.*field, 1e-15);
    }
    for (auto field : {&Transformation::te, &Transformation::tn, &Transformation::h0, &Transformation::he,
                       &Transformation::hn, &Transformation::e0, &Transformation::n0, &Transformation::tx,
                       &Transformation::ty, &Transformation::tz, &Transformation::rx, &Transformation::ry,
                       &Transformation::rz, &Transformation::scale_ppm}) {
      EXPECT_NEAR(u.*field, t.*field, 1e-9);
    }
    ASSERT_EQ(back.residuals.size(), fit.residuals.size());
    for (size_t i = 0; i < fit.residuals.size(); ++i) {
      const Residual &r = fit.residuals[i], &s = back.residuals[i];
      EXPECT_EQ(s.name, r.name);
      EXPECT_EQ(s.used, r.used);
      EXPECT_EQ(s.marked, r.marked);
      // Exactly equal, as residuals are written with the shortest text that gives the same double.
      EXPECT_EQ(s.de, r.de);
      EXPECT_EQ(s.dh, r.dh);
    }
    EXPECT_EQ(back.used, fit.used);
    EXPECT_DOUBLE_EQ(back.rms_plane, fit.rms_plane);
  }
}

TEST(ParameterFile, RefusesWhatIsNotOne) {
  const std::string good = WriteParameterFile(Fitted(PlaneModel::kAffine6, HeightModel::kShift));
  // Changes the first place where from stands. If the format changes and from is no longer found,
  // replace throws instead of testing an undamaged text.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::pair<std::string, const char*> cases[] = {
      {"", "不是本程序"},
      {"model = 6\r\n", "不是本程序"},
      {replaced("model = 6", "model = 5"), "第 3 行"},
      {replaced("a11 = ", "a11 = x"), "a11 的值不是数"},
      {replaced("a12 = ", "a12x = "), "缺少 a12"},
      {replaced("height = shift", "height = plane"), "缺少 height_slope_e"},
      {replaced("height_shift", "tx = 1\r\nheight_shift"), "没有 tx"},
      {replaced("source = none", "source = EPSG:x"), "EPSG:N"},
      {replaced("residual = K3,used,", "residual = K3,used,,"), "残差"},
  };
  for (const auto& [text, says] : cases) {
    FitResult fit;
    std::string error;
    EXPECT_FALSE(ReadParameterFile(text, &fit, &error)) << text;
    EXPECT_NE(error.find(says), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace pqv
