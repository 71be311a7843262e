// The plan driven by a real mouse in a real X server: xdotool moves and
// clicks the X pointer, and the events reach the program as they would from
// a surveyor's hand. Run by ctest under Xvfb (plan_in_x_server); elsewhere,
// such as the headless run of the GUI tests, it is skipped.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "app/code_table_box.h"
#include "app/frame_ui.h"
#include "app/points_commands.h"
#include "app/points_plan_dock.h"
#include "app/points_plan_view.h"
#include "app/testing/plan_lines_site.h"
#include "app/testing/shell_fixture.h"
#include "kinds/command_ids.h"

namespace pqv::test {
namespace {

class PlanInXServer : public ShellTest {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
      GTEST_SKIP() << "needs an X server (ctest runs it under Xvfb)";
    }
    ShellTest::SetUp();
    ASSERT_TRUE(Start());
    Frame().resize(1100, 700);
    Frame().move(0, 0);
    Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    View().Window().SetText(
        "A1,TREE,1000.000,2000.000,10.000\r\n"
        "A2,WALL,1030.000,2040.000,12.500\r\n"
        "A3,TREE,1040.000,1970.000,11.000\r\n");
    Doc().SetModifiedFlag(false);
    Send(cmd::kViewPointsPlan);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Plan()));
    ASSERT_TRUE(WaitFor([&] { return Dock().CurrentPlan() != nullptr; }));
  }
  PointsPlanDock& Dock() { return Frame().Points().PlanDock(); }
  PointsPlanView& Plan() { return Dock().Plan(); }
  // Where a point stands on the screen.
  QPoint OnScreen(size_t point) {
    const Point& p = Plan().Plan()->set.points[point];
    return Plan().mapToGlobal(Plan().Transform().ToScreen(p.east, p.north).toPoint());
  }
  // Runs xdotool with the arguments, then lets the program take the events.
  void Xdotool(const QStringList& arguments) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    ASSERT_TRUE(xdotool.waitForFinished(10000)) << "xdotool did not run";
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
    WaitFor([] { return false; }, std::chrono::milliseconds(150));
  }
  void MoveTo(QPoint at) {
    Xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
  }
  void ClickAt(QPoint at) {
    MoveTo(at);
    Xdotool({"click", "1"});
  }
};

TEST_F(PlanInXServer, TheMouseHoversClicksMeasuresZoomsAndPans) {
  // Hovering: the coordinates in the status bar, the point under the mouse named.
  MoveTo(OnScreen(1) + QPoint(2, 1));
  EXPECT_TRUE(WaitFor([&] { return Plan().Hovered() == std::optional<size_t>(1); }));
  EXPECT_TRUE(Frame().Ui().MessageText().startsWith(QStringLiteral("E 10")))
      << Frame().Ui().MessageText().toStdString();

  // A click on a point: the caret at its line, in the text, which has the focus.
  ClickAt(OnScreen(2));
  EXPECT_TRUE(WaitFor([&] { return View().textCursor().blockNumber() == 2; }));
  EXPECT_TRUE(WaitFor([&] { return View().hasFocus(); }));

  // 测距: the button, then two points.
  QPushButton& measure = Dock().MeasureButton();
  ClickAt(measure.mapToGlobal(measure.rect().center()));
  ASSERT_TRUE(WaitFor([&] { return Plan().Measuring(); }));
  ClickAt(OnScreen(0));
  ClickAt(OnScreen(1));
  EXPECT_TRUE(WaitFor([&] { return Dock().MeasurementText().contains(QStringLiteral("平距 50.000 m")); }))
      << Dock().MeasurementText().toStdString();
  ClickAt(measure.mapToGlobal(measure.rect().center()));

  // The wheel zooms in around the mouse; dragging pans.
  const double scale = Plan().Transform().scale;
  MoveTo(OnScreen(0));
  Xdotool({"click", "4"});
  EXPECT_TRUE(WaitFor([&] { return Plan().Transform().scale > scale; }));
  const QPoint from = OnScreen(0);
  Xdotool({"mousedown", "1"});
  for (int step = 1; step <= 4; ++step) MoveTo(from + QPoint(10 * step, 5 * step));
  Xdotool({"mouseup", "1"});
  EXPECT_TRUE(WaitFor([&] { return (OnScreen(0) - (from + QPoint(40, 20))).manhattanLength() <= 2; }));
}

// A picture of the X server's screen: the lines of the default code table
// as a user sees them.
TEST_F(PlanInXServer, TheScreenShowsTheLinesOfTheCodeTable) {
  View().Window().SetText(PlanLinesSite());
  ASSERT_TRUE(Dock().CodeTables().Choose(kDefaultCodeTableChoice));
  ASSERT_TRUE(WaitFor([&] { return Dock().CurrentPlan() && Dock().CurrentPlan()->lines.size() == 2; }));
  WaitFor([] { return false; }, std::chrono::milliseconds(300));  // painted and shown
  const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  const PlanTransform transform = Plan().Transform();
  ExpectPlanLines(*Dock().CurrentPlan(), screen, [&](double east, double north) {
    return QPointF(Plan().mapToGlobal(transform.ToScreen(east, north).toPoint()));
  });
}

}  // namespace
}  // namespace pqv::test
