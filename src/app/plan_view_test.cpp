// The plan of the points, headless: fitting, hovering, clicking to the line,
// labels that give way, following the text, saving as an image.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QComboBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <fstream>
#include <iterator>

#include "app/command_ids.h"
#include "app/plan_view.h"
#include "app/plan_window.h"
#include "app/testing/shell_fixture.h"
#include "points/testing/example_text.h"

namespace pqv::test {
namespace {

// A 3 x 3 grid, 10 m apart, and a point that stands apart.
const std::string kGrid =
    "A1,C,0,0,1\r\nA2,C,10,0,1\r\nA3,C,20,0,1\r\n"
    "B1,D,0,10,1\r\nB2,D,10,10,1\r\nB3,D,20,10,1\r\n"
    "C1,E,0,20,1\r\nC2,E,10,20,1\r\nC3,E,20,20,1\r\n";

TEST(PlanView, FitsAllPointsAndFindsThemUnderTheMouse) {
  PlanView plan;
  plan.resize(400, 300);
  plan.SetText(kGrid);
  ASSERT_EQ(plan.Points().points.size(), 9u);
  EXPECT_TRUE(plan.KindText().startsWith("ortiq: 9 行点名"));
  for (const Point& point : plan.Points().points) {
    QPointF at = plan.ScreenOf(point);
    EXPECT_TRUE(QRectF(0, 0, 400, 300).contains(at)) << point.name;
    std::optional<size_t> found = plan.PointAt(at + QPointF(2, -2));
    ASSERT_TRUE(found) << point.name;
    EXPECT_EQ(plan.Points().points[*found].name, point.name);
  }
  // North is up, east to the right.
  EXPECT_LT(plan.ScreenOf(plan.Points().points[6]).y(), plan.ScreenOf(plan.Points().points[0]).y());
  EXPECT_GT(plan.ScreenOf(plan.Points().points[2]).x(), plan.ScreenOf(plan.Points().points[0]).x());
  EXPECT_FALSE(plan.PointAt(QPointF(1, 1)));
}

TEST(PlanView, ZoomKeepsThePlaceUnderTheCursorAndDraggingPans) {
  PlanView plan;
  plan.resize(400, 300);
  plan.SetText(kGrid);
  plan.show();
  const Point& b2 = plan.Points().points[4];
  const QPointF before = plan.ScreenOf(b2);
  QWheelEvent wheel(before, plan.mapToGlobal(before), QPoint(), QPoint(0, 480), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&plan, &wheel);
  EXPECT_NEAR(plan.ScreenOf(b2).x(), before.x(), 1e-6);
  EXPECT_NEAR(plan.ScreenOf(b2).y(), before.y(), 1e-6);
  const QPointF a1_zoomed = plan.ScreenOf(plan.Points().points[0]);
  EXPECT_GT(std::hypot(a1_zoomed.x() - before.x(), a1_zoomed.y() - before.y()), 100);

  QTest::mousePress(&plan, Qt::LeftButton, {}, QPoint(200, 150));
  QMouseEvent move(QEvent::MouseMove, QPointF(230, 170), plan.mapToGlobal(QPointF(230, 170)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&plan, &move);
  QTest::mouseRelease(&plan, Qt::LeftButton, {}, QPoint(230, 170));
  EXPECT_NEAR(plan.ScreenOf(b2).x(), before.x() + 30, 1e-6);
  EXPECT_NEAR(plan.ScreenOf(b2).y(), before.y() + 20, 1e-6);

  // A new text keeps the view the user chose; fitting brings all back.
  plan.SetText(kGrid + "D1,E,30,30,1\r\n");
  EXPECT_NEAR(plan.ScreenOf(b2).x(), before.x() + 30, 1e-6);
  plan.FitAll();
  EXPECT_TRUE(QRectF(0, 0, 400, 300).contains(plan.ScreenOf(plan.Points().points[9])));
}

TEST(PlanView, HoverMarksAPointAndAClickAsksForItsLine) {
  PlanView plan;
  plan.resize(400, 300);
  plan.SetText(kGrid);
  plan.show();
  std::vector<size_t> clicked;
  QObject::connect(&plan, &PlanView::pointClicked, [&](size_t offset) { clicked.push_back(offset); });
  const Point& b3 = plan.Points().points[5];
  const QPoint at = plan.ScreenOf(b3).toPoint();
  QTest::mouseMove(&plan, at);
  ASSERT_TRUE(plan.Hovered());
  EXPECT_EQ(*plan.Hovered(), 5u);
  QTest::mouseClick(&plan, Qt::LeftButton, {}, at);
  EXPECT_EQ(clicked, std::vector<size_t>{b3.offset});
  QTest::mouseClick(&plan, Qt::LeftButton, {}, QPoint(2, 2));  // no point there
  EXPECT_EQ(clicked.size(), 1u);
}

TEST(PlanView, LabelsGiveWayInsteadOfPilingUp) {
  // 2,000 points a centimetre apart: at a fit they stand on each other.
  std::string text;
  for (int i = 0; i < 2000; ++i) {
    text += "P" + std::to_string(i) + ",C," + std::to_string(i % 50 * 0.01) + "," +
            std::to_string(i / 50 * 0.01) + ",1\r\n";
  }
  PlanView plan;
  plan.resize(400, 300);
  plan.SetText(text);
  QImage image(plan.size(), QImage::Format_ARGB32);
  plan.render(&image);
  EXPECT_GT(plan.LabelsDrawn(), 10u);
  EXPECT_LT(plan.LabelsDrawn(), 400u);

  plan.SetLabels({false, false, false});
  plan.render(&image);
  EXPECT_EQ(plan.LabelsDrawn(), 0u);
}

TEST(PlanView, SavesThePlanAsPngSvgAndPdf) {
  PlanView plan;
  plan.resize(320, 240);
  plan.SetText(test::ExampleText("tqx250-angles.download.txt"));
  ASSERT_EQ(plan.Points().points.size(), 14u);
  QTemporaryDir dir;
  for (const char* name : {"plan.png", "plan.svg", "plan.pdf"}) {
    QString error;
    ASSERT_TRUE(plan.SaveTo(dir.filePath(name), &error)) << name << error.toStdString();
    QFile file(dir.filePath(name));
    EXPECT_GT(file.size(), 200) << name;
  }
  QImage png(dir.filePath("plan.png"));
  EXPECT_EQ(png.size(), QSize(320, 240));
  QFile svg(dir.filePath("plan.svg"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  EXPECT_TRUE(svg.readAll().contains("<svg"));
  QString error;
  EXPECT_FALSE(plan.SaveTo(dir.filePath("plan.bmp"), &error));
  EXPECT_FALSE(error.isEmpty());
}

using PlanWindowTest = ShellTest;

TEST_F(PlanWindowTest, FollowsTheTextAndTheCursorAndClicksMoveTheCursor) {
  ASSERT_TRUE(Start());
  EXPECT_FALSE(Frame().Plan());
  ASSERT_TRUE(Send(cmd::kViewPointPlan));
  PlanWindow* window = Frame().Plan();
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->Plan().Points().points.empty());

  // Text arriving (as a download puts it in) is read a moment later.
  View().Window().SetText(kGrid);
  EXPECT_TRUE(window->RereadPending());
  ASSERT_TRUE(WaitFor([&] { return window->Plan().Points().points.size() == 9; }));

  // The same name in two places: a finding in the list, and a click on it
  // moves the text cursor to the line.
  View().Window().SetText(kGrid + "A1,C,5,5,1\r\n");
  ASSERT_TRUE(WaitFor([&] { return window->Plan().Points().points.size() == 10; }));
  ASSERT_EQ(window->FindingList().count(), 1);
  EXPECT_TRUE(window->FindingList().item(0)->text().startsWith("A1 (第1、10行)"));

  // Numeric codes fit ORTIQ and PQV900 lines alike: the user says which.
  View().Window().SetText("P1,1,2,3,4\r\nP2,5,6,7,8\r\n");
  window->ReadTextNow();
  EXPECT_DOUBLE_EQ(window->Plan().Points().points[0].east, 2.0);  // ORTIQ: name, code, east
  window->KindBox().setCurrentIndex(window->KindBox().findData(static_cast<int>(PointKind::kPqv900)));
  EXPECT_DOUBLE_EQ(window->Plan().Points().points[0].east, 1.0);  // PQV900: name, east
  EXPECT_TRUE(window->Plan().KindText().startsWith("pqv900"));
  window->KindBox().setCurrentIndex(0);

  View().Window().SetText(kGrid + "A1,C,5,5,1\r\n");
  window->ReadTextNow();
  window->Plan().resize(400, 300);
  window->Plan().FitAll();
  const Point& c2 = window->Plan().Points().points[7];
  QTest::mouseClick(&window->Plan(), Qt::LeftButton, {}, window->Plan().ScreenOf(c2).toPoint());
  EXPECT_EQ(View().Window().SelectionStart(), c2.offset);
  EXPECT_EQ(window->Plan().CurrentLine(), 8u);  // the cursor's line is marked on the plan
  View().Window().Select(0, 0);
  EXPECT_EQ(window->Plan().CurrentLine(), 1u);

  // Closed, the plan reads nothing; shown again, it reads the text as it is now.
  window->close();
  View().Window().SetText(kGrid);
  EXPECT_FALSE(window->RereadPending());
  EXPECT_EQ(window->Plan().Points().points.size(), 10u);
  ASSERT_TRUE(Send(cmd::kViewPointPlan));
  EXPECT_EQ(window->Plan().Points().points.size(), 9u);
}

}  // namespace
}  // namespace pqv::test
