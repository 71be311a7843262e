// The plan's tools in the program: the findings list and its clicks, the
// caret after a click on a point, measuring and copying, the coordinates in
// the status bar, 保存图's folder, name and format, printing, and the fit
// after the text is replaced.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>

#include "kinds/command_ids.h"
#include "app/frame_ui.h"
#include "app/points_commands.h"
#include "app/points_plan_dock.h"
#include "app/points_plan_svg.h"
#include "app/points_plan_view.h"
#include "app/testing/shell_fixture.h"

namespace pqv::test {
namespace {

// Empty lines first, so that the points' lines are off the first page of the text.
std::string Site() {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "\r\n";
  text +=
      "A1,TREE,1000.000,2000.000,10.000\r\n"   // line 201
      "A2,WALL,1030.000,2040.000,12.500\r\n"   // line 202
      "A3,TREE,1040.000,1970.000,11.000\r\n"   // line 203
      "A1,TREE,1005.000,2000.000,10.000\r\n";  // line 204: A1 again, 5 m away
  return text;
}

class PlanTools : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(Start());
    Frame().show();
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
  }
  PointsPlanDock& Dock() { return Frame().Points().PlanDock(); }
  PointsPlanView& Plan() { return Dock().Plan(); }
  void Show(const std::string& text) {
    View().Window().SetText(text);
    Doc().SetModifiedFlag(false);
    if (Dock().isHidden()) Send(cmd::kViewPointsPlan);
    ASSERT_TRUE(WaitFor([&] { return !Dock().Reading() && Dock().CurrentPlan() != nullptr; }));
    ASSERT_FALSE(Plan().Plan()->Empty());
    Plan().grab();
  }
  QPoint At(size_t point) {
    const Point& p = Plan().Plan()->set.points[point];
    return Plan().Transform().ToScreen(p.east, p.north).toPoint();
  }
  void Click(QPoint at) {
    QTest::mouseClick(&Plan(), Qt::LeftButton, Qt::NoModifier, at);
  }
  // Whether the text's caret stands inside the part of the text that shows.
  bool CaretShown() {
    return View().hasFocus() && View().viewport()->rect().contains(View().cursorRect());
  }
};

TEST_F(PlanTools, AClickOnAPointShowsTheCaretAtItsLine) {
  ASSERT_NO_FATAL_FAILURE(Show(Site()));
  Click(At(2));
  EXPECT_EQ(View().textCursor().blockNumber() + 1, 203);
  EXPECT_EQ(View().textCursor().positionInBlock(), 0);
  EXPECT_TRUE(CaretShown());
  EXPECT_EQ(Plan().MarkedPoints(), std::vector<size_t>{2});
}

TEST_F(PlanTools, EachFindingIsARowAndAClickSelectsItsPointAndLine) {
  Show(Site());
  const PlanData& plan = *Plan().Plan();
  ASSERT_FALSE(plan.findings.empty());
  QListWidget& list = Dock().Findings();
  EXPECT_FALSE(list.isHidden());
  ASSERT_EQ(static_cast<size_t>(list.count()), plan.findings.size());
  for (int row = 0; row < list.count(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(list.item(row)->text(), QString::fromStdString(plan.findings[row].message));
    View().setFocus();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                      list.visualItemRect(list.item(row)).center());
    const size_t point = plan.findings[row].points.front();
    const QTextCursor cursor = View().textCursor();
    EXPECT_EQ(static_cast<size_t>(cursor.blockNumber()) + 1, plan.set.points[point].line);
    EXPECT_EQ(cursor.selectedText(), cursor.block().text());  // the whole line
    EXPECT_TRUE(View().viewport()->rect().contains(View().cursorRect()));
    const std::vector<size_t>& marked = Plan().MarkedPoints();
    EXPECT_NE(std::find(marked.begin(), marked.end(), point), marked.end());
  }

  // A point off the view is brought into it.
  QWheelEvent zoom(QPointF(At(2)), Plan().mapToGlobal(QPointF(At(2))), QPoint(), QPoint(0, 1200),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&Plan(), &zoom);
  Dock().ChooseFinding(0);
  const size_t first = plan.findings[0].points.front();
  EXPECT_TRUE(QRectF(Plan().rect()).contains(At(first)));

  // A text without findings hides the list.
  Show("B1,,0.000,0.000,0\r\nB2,,10.000,0.000,0\r\n");
  EXPECT_TRUE(Dock().Findings().isHidden());
}

TEST_F(PlanTools, MeasuresBetweenTwoClickedPointsAndCopiesTheResult) {
  Show(Site());
  Dock().MeasureButton().click();
  ASSERT_TRUE(Plan().Measuring());
  Click(At(0));
  EXPECT_TRUE(Dock().MeasurementText().isEmpty());
  Click(At(1));  // A1 (1000, 2000, 10) to A2 (1030, 2040, 12.5): 3-4-5, 50 m
  EXPECT_EQ(Dock().MeasurementText(),
            QStringLiteral("A1 → A2  平距 50.000 m  方位角 36°52'12\"  ΔE 30.000  ΔN 40.000  ΔH 2.500"));
  // Measuring moves no caret.
  EXPECT_EQ(View().textCursor().blockNumber(), 0);
  QApplication::clipboard()->clear();
  for (QPushButton* button : Dock().findChildren<QPushButton*>()) {
    if (button->text() == QStringLiteral("复制")) button->click();
  }
  EXPECT_EQ(QApplication::clipboard()->text(), Dock().MeasurementText());

  // A third click starts again; off, the tool forgets and clicks select again.
  Click(At(2));
  EXPECT_EQ(Plan().MeasureFrom(), std::optional<size_t>(2));
  EXPECT_FALSE(Plan().MeasureTo().has_value());
  Dock().MeasureButton().click();
  EXPECT_TRUE(Dock().MeasurementText().isEmpty());
  Click(At(2));
  EXPECT_EQ(View().textCursor().blockNumber() + 1, 203);
}

TEST_F(PlanTools, TheStatusBarShowsTheCoordinatesUnderTheMouse) {
  Show(Site());
  const QPoint at = At(0) + QPoint(20, 10);
  QTest::mouseMove(&Plan(), at);
  QMouseEvent move(QEvent::MouseMove, QPointF(at), Plan().mapToGlobal(QPointF(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&Plan(), &move);
  const QString expected = QStringLiteral("E %1  N %2")
                               .arg(Plan().Transform().EastAt(at.x()), 0, 'f', 3)
                               .arg(Plan().Transform().NorthAt(at.y()), 0, 'f', 3);
  EXPECT_EQ(Frame().Ui().MessageText(), expected);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&Plan(), &leave);
  EXPECT_EQ(Frame().Ui().MessageText(), QStringLiteral("就绪"));
}

TEST_F(PlanTools, SavePlanStartsBesideTheDataFileAndTheEndingDecidesTheFormat) {
  const QString data = WriteFile("K12 site.txt", Site());
  ASSERT_EQ(Doc().OnOpenDocument(data), CPQV120Doc::OpenResult::kOpened);
  Send(cmd::kViewPointsPlan);
  ASSERT_TRUE(WaitFor([&] { return !Dock().Reading() && Dock().CurrentPlan() != nullptr; }));

  struct Case {
    const char* typed;
    const char* filter;  // "" for the first offered
    const char* written;
    const char* starts_with;
  };
  const Case cases[] = {
      {"a.pdf", "", "a.pdf", "%PDF"},                  // the ending wins over the PNG filter
      {"b", "PDF 文件 (*.pdf)", "b.pdf", "%PDF"},     // no ending: the filter's
      {"c.PNG", "PDF 文件 (*.pdf)", "c.PNG", "\x89PNG"},
      {"d.bmp", "", "d.bmp.png", "\x89PNG"},           // an ending not written: the filter's added
      // As Windows' own dialog gives a name typed with another ending: the typed one.
      {"g.pdf.png", "", "g.pdf", "%PDF"},
      {"h.png.pdf", "PDF 文件 (*.pdf)", "h.png", "\x89PNG"},
      {"e.svg", "", SvgAvailable() ? "e.svg" : "e.svg.png", SvgAvailable() ? "<?xml" : "\x89PNG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    dialogs_.files_to_save = {PathOf(c.typed)};
    if (*c.filter) dialogs_.filters_to_choose = {QString::fromUtf8(c.filter)};
    Dock().OnSavePlan();
    EXPECT_EQ(dialogs_.save_suggestions.back(), PathOf("K12 site.png"));
    QFile file(PathOf(c.written));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith(c.starts_with));
  }
  // Only what the build writes is offered.
  EXPECT_EQ(dialogs_.save_filters.back().contains("svg"), SvgAvailable());
  EXPECT_TRUE(dialogs_.save_filters.back().startsWith(QStringLiteral("PNG 图像 (*.png)")));

  // A text of no file: the folder last saved to, and the plan's own name.
  View().Window().SetText(Site());
  Doc().OnNewDocument();
  View().Window().SetText(Site());
  const QString elsewhere = PathOf("plans");
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  dialogs_.files_to_save = {elsewhere + "/f.png", ""};
  Dock().OnSavePlan();
  Dock().OnSavePlan();
  EXPECT_EQ(dialogs_.save_suggestions.back(), elsewhere + QStringLiteral("/点位图.png"));
}

TEST_F(PlanTools, PrintsThePlanThroughThePrintDialog) {
  Show(Site());
  dialogs_.print_to_pdf = PathOf("printed.pdf");
  Dock().OnPrintPlan();
  QFile file(dialogs_.print_to_pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().startsWith("%PDF"));
  EXPECT_TRUE(dialogs_.messages.empty());
}

// After a conversion, an import or an opened file the plan shows the whole new
// job, however it was zoomed before.
TEST_F(PlanTools, ThePlanRefitsWhenTheTextIsReplaced) {
  Show(Site());
  QWheelEvent zoom(QPointF(At(0)), Plan().mapToGlobal(QPointF(At(0))), QPoint(), QPoint(0, 1200),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&Plan(), &zoom);
  auto all_in_view = [&] {
    for (size_t i = 0; i < Plan().Plan()->set.points.size(); ++i) {
      if (!QRectF(Plan().rect()).contains(At(i))) return false;
    }
    return true;
  };
  ASSERT_FALSE(all_in_view());
  const std::string far_job =
      "F1,,52000.000,81000.000,1.000\r\nF2,,52400.000,81300.000,2.000\r\n";

  // Typing does not move the plan the user zoomed.
  View().Window().Select(0, 0);
  QTest::keyClicks(&View(), "x");
  ASSERT_TRUE(WaitFor([&] { return !Dock().Reading(); }));
  EXPECT_FALSE(all_in_view());

  // An opened file.
  ASSERT_EQ(Doc().OnOpenDocument(WriteFile("far.txt", far_job)), CPQV120Doc::OpenResult::kOpened);
  ASSERT_TRUE(WaitFor([&] { return !Dock().Reading() && Plan().Plan()->set.points.size() == 2; }));
  EXPECT_TRUE(all_in_view());

  // An import (the text replaced the same way as a conversion replaces it).
  QWheelEvent again(QPointF(At(0)), Plan().mapToGlobal(QPointF(At(0))), QPoint(), QPoint(0, 1200),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&Plan(), &again);
  ASSERT_FALSE(all_in_view());
  const QString csv = WriteFile("design.csv", "name,east,north,height\nD1,10,20,1\nD2,90,70,2\n");
  Frame().Points().run_import_dialog = [&](QWidget*, PointImportChoice* choice) {
    choice->path = csv;
    return true;
  };
  Send(cmd::kFileImportPoints);
  ASSERT_TRUE(WaitFor([&] {
    return !Dock().Reading() && Plan().Plan()->set.points.size() == 2 &&
           Plan().Plan()->set.points[0].east == 10;
  }));
  EXPECT_TRUE(all_in_view());
}

}  // namespace
}  // namespace pqv::test
