// The window's plan while 转换 › 坐标变换 holds a fit: the common points where
// the target has them and their residual arrows, following the fit, gone
// when the dialog closes, drawn to the scale the plan says.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QComboBox>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <cmath>

#include "app/points_commands.h"
#include "app/points_plan_dock.h"
#include "app/points_plan_view.h"
#include "app/residual_plan.h"
#include "app/testing/shell_fixture.h"
#include "app/transform_commands.h"
#include "app/transform_dialog.h"
#include "kinds/command_ids.h"
#include "points/read_points.h"
#include "transform/testing/transform_files.h"

namespace pqv::test {
namespace {

class TransformPlan : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(Start());
    Frame().resize(1000, 700);
    Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    job_ = WriteFile("job.txt", TargetText());
    // The site's points as measured, in the window.
    ShowText(SourceText());
    ASSERT_TRUE(Send(cmd::kTransformCoordinates));
    dialog_ = Frame().Transform().Dialog();
    ASSERT_NE(dialog_, nullptr);
    dialog_->source_is_window->setChecked(true);
    dialog_->target_path->setText(job_);
    dialog_->height->setCurrentIndex(dialog_->height->findData(static_cast<int>(HeightModel::kShift)));
  }
  PointsPlanDock& Dock() { return Frame().Points().PlanDock(); }
  PointsPlanView& Plan() { return Dock().Plan(); }
  void ShowText(const std::string& text) {
    View().ReplaceTextWith(text);
    Doc().SetModifiedFlag(false);
    if (Dock().isHidden()) Send(cmd::kViewPointsPlan);
    ASSERT_TRUE(WaitFor([&] { return Dock().CurrentPlan() != nullptr; }));
  }
  const ResidualArrow* Arrow(const QString& name) {
    for (const ResidualArrow& a : Dock().Residuals()) {
      if (a.name == name) return &a;
    }
    return nullptr;
  }
  void Untick(const QString& name) {
    QTableWidget* table = dialog_->table;
    for (int row = 0; row < table->rowCount(); ++row) {
      if (table->item(row, 1)->text() == name) table->item(row, 0)->setCheckState(Qt::Unchecked);
    }
  }
  bool InView(double east, double north) {
    return QRectF(Plan().rect()).contains(Plan().Transform().ToScreen(east, north));
  }
  QString job_;
  TransformDialog* dialog_ = nullptr;
};

TEST_F(TransformPlan, TheCommonPointsAndTheirArrowsFollowTheFitAndGoWithTheDialog) {
  EXPECT_TRUE(Dock().Residuals().empty());
  ASSERT_TRUE(dialog_->Fit());
  // Each common point where the target has it, as in the dialog's own plan.
  ASSERT_EQ(Dock().Residuals().size(), 6u);
  EXPECT_EQ(Dock().Residuals(), dialog_->plan->Arrows());
  const PointSet job = ReadOrtiqPointSet(TargetText());
  const ResidualArrow* k1 = Arrow(QStringLiteral("K1"));
  ASSERT_NE(k1, nullptr);
  EXPECT_EQ(k1->east, job.points[0].east);
  EXPECT_EQ(k1->north, job.points[0].north);
  const ResidualArrow* k5 = Arrow(QStringLiteral("K5"));
  ASSERT_NE(k5, nullptr);
  EXPECT_TRUE(k5->marked);
  EXPECT_TRUE(k5->used);
  EXPECT_NEAR(std::hypot(k5->de, k5->dn), 0.04, 0.01);

  // The site as measured is kilometres from the job's grid: the plan is
  // fitted to the common points and says why the text's points are not in view.
  EXPECT_TRUE(Dock().Summary().contains(QStringLiteral("另一坐标系"))) << Dock().Summary().toStdString();
  for (const ResidualArrow& a : Dock().Residuals()) EXPECT_TRUE(InView(a.east, a.north)) << a.name.toStdString();
  const Point& site_k1 = Plan().Plan()->set.points[0];
  EXPECT_FALSE(InView(site_k1.east, site_k1.north));

  // Unticked, K5 is left out and the others' residuals shrink.
  Untick(QStringLiteral("K5"));
  EXPECT_EQ(Dock().Residuals(), dialog_->plan->Arrows());
  k5 = Arrow(QStringLiteral("K5"));
  ASSERT_NE(k5, nullptr);
  EXPECT_FALSE(k5->used);
  EXPECT_NEAR(k5->de, 0.05, 0.002);
  EXPECT_LT(std::hypot(Arrow(QStringLiteral("K1"))->de, Arrow(QStringLiteral("K1"))->dn), 0.001);

  // Closed, the dialog takes them away; opened again, it shows its fit again.
  dialog_->reject();
  EXPECT_TRUE(Dock().Residuals().empty());
  EXPECT_FALSE(Dock().Summary().contains(QStringLiteral("共同点")));
  ASSERT_TRUE(Send(cmd::kTransformCoordinates));
  EXPECT_EQ(Dock().Residuals(), dialog_->plan->Arrows());
  EXPECT_EQ(Dock().Residuals().size(), 6u);

  // A refit that fails leaves no fit, and no arrows.
  dialog_->target_path->setText(PathOf("missing.txt"));
  EXPECT_FALSE(dialog_->Fit());
  EXPECT_TRUE(Dock().Residuals().empty());
  EXPECT_TRUE(dialog_->plan->Arrows().empty());
}

TEST_F(TransformPlan, TheArrowsAreDrawnToTheScaleThePlanSays) {
  ASSERT_TRUE(dialog_->Fit());
  Plan().grab();
  const PlanPainter& painter = Plan().Painter();
  const std::vector<ResidualArrow>& arrows = Dock().Residuals();
  const double factor = painter.ResidualFactor();
  // The same rule as the dialog's plan: the largest, K5's 4 cm, drawn at
  // most a fifth of the site's half kilometre, by 1, 2 or 5 times a power of ten.
  EXPECT_EQ(factor, dialog_->plan->ArrowScale());
  EXPECT_EQ(factor, 2000);
  const QString said = QStringLiteral("残差箭头放大 2000 倍");
  EXPECT_EQ(painter.ResidualScaleSaid(), said);
  EXPECT_TRUE(Dock().Summary().contains(said));
  ASSERT_EQ(painter.ResidualShafts().size(), arrows.size());
  const PlanTransform& transform = Plan().Transform();
  for (size_t i = 0; i < arrows.size(); ++i) {
    SCOPED_TRACE(arrows[i].name.toStdString());
    const QLineF& shaft = painter.ResidualShafts()[i];
    const QPointF from = transform.ToScreen(arrows[i].east, arrows[i].north);
    EXPECT_NEAR(shaft.p1().x(), from.x(), 1e-6);
    EXPECT_NEAR(shaft.p1().y(), from.y(), 1e-6);
    // East to the right, north up, factor times the residual.
    EXPECT_NEAR(shaft.dx(), arrows[i].de * factor * transform.scale, 1e-6);
    EXPECT_NEAR(-shaft.dy(), arrows[i].dn * factor * transform.scale, 1e-6);
  }

  // Unticked, the largest is a few tenths of a millimetre: a larger factor.
  Untick(QStringLiteral("K5"));
  Plan().grab();
  EXPECT_EQ(painter.ResidualFactor(), dialog_->plan->ArrowScale());
  EXPECT_EQ(painter.ResidualScaleSaid(), ResidualScaleText(painter.ResidualFactor()));
  EXPECT_EQ(painter.ResidualFactor(), 2000);  // K5's 5 cm left out still shows
}

TEST_F(TransformPlan, TransformedTheTextStandsWithTheCommonPointsAndLoadedParametersShowThem) {
  ASSERT_TRUE(dialog_->Fit());
  ASSERT_TRUE(dialog_->Apply());
  ASSERT_TRUE(WaitFor([&] { return Dock().CurrentPlan() && Dock().CurrentPlan()->set.points.size() == 7; }));
  // In the job's grid now: shown together, P1 beside the control points.
  EXPECT_FALSE(Dock().Summary().contains(QStringLiteral("另一坐标系"))) << Dock().Summary().toStdString();
  Plan().FitAll();
  for (const Point& p : Plan().Plan()->set.points) EXPECT_TRUE(InView(p.east, p.north)) << p.name.view();
  for (const ResidualArrow& a : Dock().Residuals()) EXPECT_TRUE(InView(a.east, a.north));

  // Loaded parameters hold residuals but no places: the arrows stand on the
  // target file's points of those names.
  const QString params = PathOf("params.txt");
  ASSERT_TRUE(dialog_->SaveParameters(params));
  const std::vector<ResidualArrow> fitted = Dock().Residuals();
  ASSERT_TRUE(dialog_->LoadParameters(params));
  ASSERT_EQ(Dock().Residuals().size(), fitted.size());
  for (size_t i = 0; i < fitted.size(); ++i) {
    EXPECT_EQ(Dock().Residuals()[i].east, fitted[i].east);
    EXPECT_NEAR(Dock().Residuals()[i].de, fitted[i].de, 1e-12);
  }
  // A target point at no finite place has no arrow.
  std::string far_job = TargetText();
  far_job.replace(0, far_job.find("\r\n"), "K1,KZD,1e999,3379000.000,41.600");
  dialog_->target_path->setText(WriteFile("far-job.txt", far_job));
  ASSERT_TRUE(dialog_->LoadParameters(params));
  EXPECT_EQ(Dock().Residuals().size(), fitted.size() - 1);
  EXPECT_EQ(Arrow(QStringLiteral("K1")), nullptr);
  // Without a target file, none.
  dialog_->target_path->clear();
  ASSERT_TRUE(dialog_->LoadParameters(params));
  EXPECT_TRUE(Dock().Residuals().empty());

  // A window without points still shows a fit of two files.
  Doc().SetModifiedFlag(false);
  ShowText("");
  dialog_->source_is_file->setChecked(true);
  dialog_->source_path->setText(WriteFile("site.txt", SourceText()));
  dialog_->target_path->setText(job_);
  ASSERT_TRUE(dialog_->Fit());
  Plan().grab();
  EXPECT_EQ(Plan().Painter().ResidualShafts().size(), 6u);
  for (const ResidualArrow& a : Dock().Residuals()) EXPECT_TRUE(InView(a.east, a.north));
}

}  // namespace
}  // namespace pqv::test
