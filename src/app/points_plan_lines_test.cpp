// The plan with a code table chosen: the lines drawn under the points, their
// findings listed, the choice kept for the next start.
#include <gtest/gtest.h>

#include <QListWidget>

#include "app/code_table_box.h"
#include "kinds/command_ids.h"
#include "app/frame_ui.h"
#include "app/points_commands.h"
#include "app/points_plan_dock.h"
#include "app/points_plan_view.h"
#include "app/testing/plan_lines_site.h"
#include "app/testing/shell_fixture.h"
#include "app/testing/wait_for.h"
#include "settings/code_table_store.h"

namespace pqv::test {
namespace {

class PlanLines : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(Start());
    Frame().resize(1100, 700);
    View().Window().SetText(PlanLinesSite());
    Doc().SetModifiedFlag(false);
    Send(cmd::kViewPointsPlan);
    ASSERT_TRUE(WaitFor([&] { return Dock().CurrentPlan() != nullptr; }));
  }
  PointsPlanDock& Dock() { return Frame().Points().PlanDock(); }
  PointsPlanView& Plan() { return Dock().Plan(); }
};

TEST_F(PlanLines, TheDefaultTableDrawsTheLinesAndListsTheirFindings) {
  EXPECT_TRUE(Dock().CurrentPlan()->lines.empty());  // no table chosen: points only
  ASSERT_TRUE(Dock().CodeTables().Choose(kDefaultCodeTableChoice));
  ASSERT_TRUE(WaitFor([&] { return Dock().CurrentPlan() && !Dock().CurrentPlan()->lines.empty(); }));
  const QImage picture = Plan().grab().toImage();
  const PlanTransform transform = Plan().Transform();
  ExpectPlanLines(*Dock().CurrentPlan(), picture,
                  [&](double east, double north) { return transform.ToScreen(east, north); });
  ASSERT_EQ(Dock().Findings().count(), 1);
  EXPECT_EQ(Dock().Findings().item(0)->text(), QStringLiteral("路边线3 只有 1 个点 (第 9 行)"));
  // Kept for the window's next start and for pqv120-cli.
  EXPECT_EQ(LoadCodeTableChoice(), kDefaultCodeTableChoice);
}

TEST_F(PlanLines, ATableThatCannotBeReadIsRefusedAndTheOneBeforeStays) {
  ASSERT_TRUE(Dock().CodeTables().Choose(kDefaultCodeTableChoice));
  const QString broken = WriteFile(QStringLiteral("broken.csv"), "编码,图层\n路边线,交通\n");
  EXPECT_FALSE(Dock().CodeTables().Choose(broken.toStdString()));
  EXPECT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(LoadCodeTableChoice(), kDefaultCodeTableChoice);
  EXPECT_FALSE(Dock().CodeTables().Table()->entries.empty());
}

// The table and the instrument's feature codes are one list: the table's
// codes go into the window as a feature-code text, and a feature-code text
// comes back as a table of its codes, every one a point.
TEST_F(PlanLines, TheTableAndTheFeatureCodesTurnIntoEachOther) {
  ASSERT_TRUE(Dock().CodeTables().Choose(kDefaultCodeTableChoice));
  Doc().SetModifiedFlag(false);
  Send(cmd::kFileCodeTableToFeatureCodes);
  EXPECT_EQ(Text(), FeatureCodesOfTable(DefaultCodeTable()));

  const std::string features = Gbk("导线点,路边线\r\n房屋\r\n");
  View().Window().SetText(features);
  const QString path = PathOf(QStringLiteral("编码表.csv"));
  dialogs_.files_to_save.push_back(path);
  Send(cmd::kFileFeatureCodesToCodeTable);
  EXPECT_EQ(ReadFile(path), CodeTableOfFeatureCodes(features));
  EXPECT_EQ(ReadCodeTableFile(path.toStdString()).table.entries.size(), 3u);
}

}  // namespace
}  // namespace pqv::test
