// 转换 › 坐标变换: the dialog driven as a user would, in the started program.
#include "app/transform_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "kinds/command_ids.h"
#include "app/residual_plan.h"
#include "app/testing/shell_fixture.h"
#include "app/transform_commands.h"
#include "points/read_points.h"
#include "transform/testing/transform_files.h"

namespace pqv {
namespace {

// Drives the transform dialog through its own widgets and public calls, then reads the outcome
// from its result, its table and the window's text. Each test starts with a site file and a job
// file on disk, both paths filled in, a height shift chosen and no fit made yet. A test calls Fit
// first, since ticks, saving and applying all work on the fit it leaves. The table is read by
// column: 0 holds the tick, 1 the name, 2 a residual, 5 the plane residual and 6 the mark.
class TransformDialogTest : public test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(Start());
    site_ = WriteFile("site.txt", test::SourceText());
    job_ = WriteFile("job.txt", test::TargetText());
    ASSERT_TRUE(Send(cmd::kTransformCoordinates));
    dialog_ = Frame().Transform().Dialog();
    ASSERT_NE(dialog_, nullptr);
    dialog_->source_path->setText(site_);
    dialog_->target_path->setText(job_);
    // The entry is found by its stored value, so the order of the list does not matter. The 1.5
    // that a later test expects between the heights rests on this choice.
    dialog_->height->setCurrentIndex(dialog_->height->findData(static_cast<int>(HeightModel::kShift)));
  }
  // Finds a point by name because sorting moves the rows: a row number is good only until the next
  // sort or refit. Gives -1 when the name is not in the table, which must not be passed on to
  // item().
  int RowOf(const QString& name) {
    for (int row = 0; row < dialog_->table->rowCount(); ++row) {
      if (dialog_->table->item(row, 1)->text() == name) return row;
    }
    return -1;
  }
  QString site_, job_;
  TransformDialog* dialog_ = nullptr;
};

TEST_F(TransformDialogTest, StandsInTheConversionsMenu) {
  bool found = false;
  for (QAction* menu : Frame().menuBar()->actions()) {
    if (menu->text() != QStringLiteral("转换(&T)")) continue;
    // The match is kept once found, so later items cannot undo it. The text must agree to the
    // letter, mnemonic and dots included.
    for (QAction* item : menu->menu()->actions()) found = found || item->text() == QStringLiteral("坐标变换(&R)...");
  }
  EXPECT_TRUE(found);
  EXPECT_TRUE(dialog_->isVisible());
}

TEST_F(TransformDialogTest, FitsShowsTheBadPointAndFitsAgainWhenItIsUnticked) {
  ASSERT_TRUE(dialog_->Fit()) << dialog_->Summary().toStdString();
  QTableWidget* table = dialog_->table;
  ASSERT_EQ(table->rowCount(), 6);
  const int k5 = RowOf(QStringLiteral("K5"));
  ASSERT_GE(k5, 0);
  EXPECT_EQ(table->item(k5, 6)->text(), QStringLiteral("可疑"));
  EXPECT_EQ(dialog_->plan->Arrows().size(), 6u);

  // Sorted by the plane residual, largest last.
  table->sortItems(5, Qt::AscendingOrder);
  // Six rows, so row 5 is the last one.
  EXPECT_EQ(table->item(5, 1)->text(), QStringLiteral("K5"));
  EXPECT_GE(RowOf(QStringLiteral("控制6")), 0);

  // No call to Fit follows: the change of the tick alone must refit before setCheckState returns,
  // as the next line already reads the new result.
  table->item(RowOf(QStringLiteral("K5")), 0)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(dialog_->Result().used, 5u);
  EXPECT_LT(dialog_->Result().rms_plane, 0.001);
  EXPECT_TRUE(dialog_->Summary().contains(QStringLiteral("1°15'00.0"))) << dialog_->Summary().toStdString();
  const int left_out = RowOf(QStringLiteral("K5"));
  EXPECT_EQ(table->item(left_out, 0)->checkState(), Qt::Unchecked);
  // A point left out still gets its residual. It no longer pulls the fit towards itself, so its
  // whole error of about 5 cm shows here.
  EXPECT_NEAR(table->item(left_out, 2)->data(Qt::UserRole).toDouble(), 0.05, 0.002);
}

// Nothing to save or apply but the fit of the ticks and model as they stand:
// a refit that fails does not leave the one before it to be applied.
TEST_F(TransformDialogTest, ATickOrAFitThatFailsLeavesNoFitToApply) {
  View().ReplaceTextWith(test::SourceText());
  // With the flag cleared, a refusal by Apply below cannot come from the question about unsaved
  // text.
  Doc().SetModifiedFlag(false);
  ASSERT_TRUE(dialog_->Fit());
  ASSERT_TRUE(dialog_->apply->isEnabled());
  // All but one point unticked: too few for any fit.
  for (int row = 1; row < dialog_->table->rowCount(); ++row) {
    dialog_->table->item(row, 0)->setCheckState(Qt::Unchecked);
  }
  EXPECT_FALSE(dialog_->Result().ok);
  EXPECT_FALSE(dialog_->apply->isEnabled());
  EXPECT_FALSE(dialog_->save->isEnabled());
  EXPECT_FALSE(dialog_->Apply());
  EXPECT_FALSE(dialog_->SaveParameters(PathOf("params.txt")));
  EXPECT_EQ(Text(), test::SourceText());
  // Ticked again, the fit is back.
  dialog_->table->item(1, 0)->setCheckState(Qt::Checked);
  EXPECT_TRUE(dialog_->Result().ok);
  EXPECT_TRUE(dialog_->apply->isEnabled());

  // A model the files cannot fit (seven parameters want both systems).
  dialog_->model->setCurrentIndex(dialog_->model->findData(static_cast<int>(PlaneModel::kHelmert7)));
  EXPECT_FALSE(dialog_->Fit());
  EXPECT_FALSE(dialog_->apply->isEnabled());
  EXPECT_FALSE(dialog_->Apply());
  EXPECT_EQ(Text(), test::SourceText());
}

TEST_F(TransformDialogTest, SavesLoadsAndAppliesBothWaysToANewUnsavedText) {
  dialog_->source_is_window->setChecked(true);
  View().ReplaceTextWith(test::SourceText());
  Doc().SetModifiedFlag(false);
  ASSERT_TRUE(dialog_->Fit());
  dialog_->table->item(RowOf(QStringLiteral("K5")), 0)->setCheckState(Qt::Unchecked);
  const QString params = PathOf("params.txt");
  ASSERT_TRUE(dialog_->SaveParameters(params));
  ASSERT_TRUE(dialog_->LoadParameters(params));
  // The point left out is saved as well: five used, yet six rows after loading.
  EXPECT_EQ(dialog_->Result().used, 5u);
  EXPECT_EQ(dialog_->table->rowCount(), 6);

  ASSERT_TRUE(dialog_->Apply());
  const PointSet moved = ReadOrtiqPointSet(Text());
  const PointSet site = ReadOrtiqPointSet(test::SourceText());
  ASSERT_EQ(moved.points.size(), site.points.size());
  // The last point is carried along by the transformation and gains the shift of 1.5 in height.
  EXPECT_EQ(moved.points.back().name, "P1");
  EXPECT_NEAR(*moved.points.back().height, *site.points.back().height + 1.5, 1e-9);
  EXPECT_TRUE(Doc().PathName().isEmpty());

  // The transformed text is not saved: the guard asks before it goes.
  dialog_->inverse->setChecked(true);
  dialogs_.answers.push_back(MessageAnswer::kYes);
  ASSERT_TRUE(dialog_->Apply());
  // An empty queue shows that the question was really asked and took the answer.
  EXPECT_TRUE(dialogs_.answers.empty());
  const PointSet back = ReadOrtiqPointSet(Text());
  ASSERT_EQ(back.points.size(), site.points.size());
  // The tolerance leaves room for rounding to the millimetre on both passes, at most 0.5 mm each,
  // and a little for the rotation.
  for (size_t i = 0; i < site.points.size(); ++i) EXPECT_NEAR(back.points[i].east, site.points[i].east, 0.0011);
}

TEST_F(TransformDialogTest, ChangesTheZoneOfTheWindowsPoints) {
  View().ReplaceTextWith("K1,KZD,512345.678,3378901.234,40.1\r\n");
  Doc().SetModifiedFlag(false);
  dialog_->change_from->setText(QStringLiteral("EPSG:4547"));
  dialog_->change_to->setText(QStringLiteral("EPSG:4490"));
  EXPECT_FALSE(dialog_->ChangeSystem());  // degrees are no grid
  // The neighbouring 3-degree zone, with its central meridian at 117° instead of 114°. The point
  // lies 12 km east of the old meridian and so about 276 km west of the new one: 500000 -
  // 224381.789 = 275618.211.
  dialog_->change_to->setText(QStringLiteral("EPSG:4548"));
  ASSERT_TRUE(dialog_->ChangeSystem());
  // As PROJ's cs2cs gives it (cli_transform_test.cpp).
  EXPECT_EQ(Text(), "K1,KZD,224381.789,3382404.367,40.100\r\n");
  EXPECT_TRUE(Doc().PathName().isEmpty());
}

TEST_F(TransformDialogTest, SaysWhyWhenThereIsNoFit) {
  dialog_->model->setCurrentIndex(dialog_->model->findData(static_cast<int>(PlaneModel::kHelmert7)));
  EXPECT_FALSE(dialog_->Fit());
  EXPECT_FALSE(dialog_->apply->isEnabled());
  // Back to the first model, so that the missing file is the only reason left for the next
  // refusal.
  dialog_->model->setCurrentIndex(0);
  dialog_->target_path->setText(PathOf("missing.txt"));
  EXPECT_FALSE(dialog_->Fit());
  View().ReplaceTextWith("no points\r\n");
  Doc().SetModifiedFlag(false);
  dialog_->target_path->setText(job_);
  // The fit reads the two files and succeeds whatever the window holds; only Apply needs points in
  // the window.
  ASSERT_TRUE(dialog_->Fit());
  EXPECT_FALSE(dialog_->Apply());
}

}  // namespace
}  // namespace pqv
