// The plan widget on its own: fitted, zoomed, panned, hovered, clicked,
// labelled and saved.
#include "app/points_plan_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QToolTip>
#include <QWheelEvent>
#include <QDate>
#include <QRegularExpression>
#include <cmath>
#include <string>

#include "app/points_plan_svg.h"
#include "app/testing/wait_for.h"
#include "core/testing/example_text.h"

namespace pqv {
namespace {

// ORTIQ lines: name, code, east, north, height.
std::string Ortiq(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A square grid of side × side points, spacing metres apart, named P1, P2 ...
std::string Grid(int side, double spacing) {
  std::string text;
  for (int i = 0; i < side * side; ++i) {
    text += "P" + std::to_string(i + 1) + ",C" + std::to_string(i % 3) + "," +
            std::to_string(500000 + (i % side) * spacing) + "," +
            std::to_string(3000000 + (i / side) * spacing) + ",10.000\r\n";
  }
  return text;
}

class PlanView : public testing::Test {
 protected:
  PlanView() {
    view_.resize(400, 300);
    view_.show();
  }
  void Show(const std::string& text) {
    view_.SetPlan(ReadPlanData(text, std::nullopt));
    view_.grab();  // draws it
  }
  QPoint At(size_t point) const {
    const Point& p = view_.Plan()->set.points[point];
    return view_.Transform().ToScreen(p.east, p.north).toPoint();
  }
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), view_.mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&view_, &event);
  }
  void Wheel(QPoint at, int notches) {
    QWheelEvent event(QPointF(at), view_.mapToGlobal(QPointF(at)), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&view_, &event);
  }
  bool AllInView() const {
    const QRectF area(QPointF(0, 0), QSizeF(view_.size()));
    for (const Point& p : view_.Plan()->set.points) {
      if (!area.contains(view_.Transform().ToScreen(p.east, p.north))) return false;
    }
    return true;
  }

  PointsPlanView view_;
};

const std::string kThree =
    Ortiq({"A1,TREE,1000.000,2000.000,10.000", "A2,WALL,1100.000,2050.000,11.000",
           "A3,TREE,1040.000,2300.000,12.500"});

TEST_F(PlanView, FitsAllPointsAndFollowsThemUntilTheUserMovesThePlan) {
  Show(kThree);
  EXPECT_TRUE(AllInView());

  // A new point far off is taken into view while the plan follows.
  Show(kThree + Ortiq({"A4,WALL,3000.000,-500.000,9.000"}));
  EXPECT_TRUE(AllInView());

  // Zoomed in, the plan stays where the user put it; fitting brings all back.
  Wheel(At(0), 5);
  EXPECT_FALSE(AllInView());
  Show(kThree + Ortiq({"A4,WALL,3000.000,-500.000,9.000", "A5,WALL,3100.000,-600.000,9.000"}));
  EXPECT_FALSE(AllInView());
  view_.FitAll();
  EXPECT_TRUE(AllInView());

  // A single point, and points on one spot, are shown too.
  Show(Ortiq({"B1,,10.000,20.000,1.000", "B2,,10.000,20.000,1.000"}));
  EXPECT_TRUE(AllInView());

  // A point beyond any number is left out of the fit; the others are shown.
  Show(Ortiq({"B1,,10.000,20.000,1.000", "B2,,1e999,-1e999,1.000", "B3,,30.000,20.000,1.000"}));
  EXPECT_TRUE(std::isfinite(view_.Transform().scale));
  EXPECT_TRUE(
      QRectF(QPointF(0, 0), QSizeF(view_.size())).contains(view_.Transform().ToScreen(30, 20)));
}

TEST_F(PlanView, TheWheelZoomsAroundTheMouseAndDraggingPans) {
  Show(kThree);
  const QPoint mouse(123, 77);
  const double east = view_.Transform().EastAt(mouse.x());
  const double north = view_.Transform().NorthAt(mouse.y());
  const double scale = view_.Transform().scale;
  Wheel(mouse, 2);
  EXPECT_GT(view_.Transform().scale, scale * 1.5);
  EXPECT_NEAR(view_.Transform().EastAt(mouse.x()), east, 1e-6);
  EXPECT_NEAR(view_.Transform().NorthAt(mouse.y()), north, 1e-6);
  Wheel(mouse, -2);
  EXPECT_NEAR(view_.Transform().scale, scale, scale * 1e-9);

  // The place under the mouse moves with it.
  const QPoint from(200, 150), to(260, 110);
  const double east_from = view_.Transform().EastAt(from.x());
  const double north_from = view_.Transform().NorthAt(from.y());
  const QPoint marker = At(0);
  const QImage before = view_.grab().toImage();
  Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, QPoint(230, 130), Qt::NoButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  EXPECT_NEAR(view_.Transform().EastAt(to.x()), east_from, 1e-6);
  EXPECT_NEAR(view_.Transform().NorthAt(to.y()), north_from, 1e-6);
  // The picture moves along at once: the marker stands where the mouse took it.
  const QImage moving = view_.grab().toImage();
  EXPECT_EQ(moving.pixel(marker + (to - from)), before.pixel(marker));
  EXPECT_NE(moving.pixel(marker + (to - from)), qRgb(255, 255, 255));
  Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  // Once the mouse rests the plan is drawn afresh where it now is.
  const std::vector<QRectF> labels_before = view_.LabelBoxes();
  ASSERT_FALSE(labels_before.empty());
  EXPECT_TRUE(test::WaitFor([&] {
    view_.grab();
    return !view_.LabelBoxes().empty() && view_.LabelBoxes().front().topLeft() ==
                                              labels_before.front().topLeft() + QPointF(to - from);
  }));
}

TEST_F(PlanView, HoveringNamesThePointAndClickingGivesItsLine) {
  Show(kThree);
  QSignalSpy clicked(&view_, &PointsPlanView::pointClicked);

  Mouse(QEvent::MouseMove, At(1) + QPoint(3, -2), Qt::NoButton, Qt::NoButton);
  ASSERT_EQ(view_.Hovered(), std::optional<size_t>(1));
  EXPECT_TRUE(view_.HoverText().contains("A2")) << view_.HoverText().toStdString();
  EXPECT_TRUE(view_.HoverText().contains("WALL"));
  EXPECT_TRUE(view_.HoverText().contains("1100.000"));
  EXPECT_TRUE(view_.HoverText().contains("2050.000"));
  EXPECT_TRUE(view_.HoverText().contains("11.000"));
  EXPECT_TRUE(view_.HoverText().contains(QStringLiteral("行: 2")));
  EXPECT_EQ(QToolTip::text(), view_.HoverText());

  // Away from every point: no tooltip.
  Mouse(QEvent::MouseMove, At(1) + QPoint(40, 40), Qt::NoButton, Qt::NoButton);
  EXPECT_FALSE(view_.Hovered().has_value());
  EXPECT_TRUE(view_.HoverText().isEmpty());

  Mouse(QEvent::MouseButtonPress, At(2), Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, At(2), Qt::LeftButton, Qt::NoButton);
  ASSERT_EQ(clicked.size(), 1);
  EXPECT_EQ(clicked[0][1].value<size_t>(), 3u);
  EXPECT_EQ(clicked[0][0].value<size_t>(), view_.Plan()->set.points[2].offset);

  // A click beside every point, and a drag, say nothing.
  Mouse(QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
  Mouse(QEvent::MouseButtonPress, At(0), Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, At(0) + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, At(0) + QPoint(30, 0), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(clicked.size(), 1);
}

TEST_F(PlanView, MarksThePointsOfTheLineUnderTheTextCursor) {
  Show(kThree);
  view_.SetMarkedLine(3);
  EXPECT_EQ(view_.MarkedPoints(), std::vector<size_t>{2});
  view_.SetMarkedLine(7);
  EXPECT_TRUE(view_.MarkedPoints().empty());
  // Kept across a new read of the text.
  view_.SetMarkedLine(2);
  Show(kThree);
  EXPECT_EQ(view_.MarkedPoints(), std::vector<size_t>{1});

  // The mark is drawn: the picture differs around the point.
  const QImage marked = view_.grab().toImage();
  view_.SetMarkedLine(0);
  const QImage plain = view_.grab().toImage();
  const QPoint at = At(1);
  bool differs = false;
  for (int dx = -12; dx <= 12 && !differs; ++dx) {
    differs = marked.pixel(at + QPoint(dx, 0)) != plain.pixel(at + QPoint(dx, 0));
  }
  EXPECT_TRUE(differs);
}

// The caret's ring and the labels keep clear of each other; the ringed
// point keeps its label, outside the ring.
TEST_F(PlanView, TheCaretsRingCrossesNoLabel) {
  view_.resize(500, 400);
  Show(Grid(4, 6.0));
  for (size_t line : {1u, 6u, 16u}) {
    view_.SetMarkedLine(line);
    view_.grab();
    const size_t ringed = view_.MarkedPoints().at(0);
    const QRectF ring = CaretRingBox(QPointF(At(ringed)));
    for (const QRectF& label : view_.LabelBoxes()) EXPECT_FALSE(label.intersects(ring)) << line;
    EXPECT_EQ(view_.LabelBoxes().size(), 16u) << line;
  }
}

// A point at an edge of the view keeps its label, on the side where it has room.
TEST_F(PlanView, APointAtTheEdgeKeepsItsLabel) {
  for (QSize size : {QSize(400, 300), QSize(320, 240)}) {
    view_.resize(size);
    Show(Ortiq({"WEST-LONG-NAME,C,1000.000,2000.000,1.000", "EAST-LONG-NAME,C,1100.000,2000.000,1.000",
                "NORTH-LONG-NAME,C,1050.000,2060.000,1.000"}));
    view_.FitAll();
    view_.grab();
    EXPECT_EQ(view_.LabelBoxes().size(), 3u) << size.width();
    for (const QRectF& label : view_.LabelBoxes()) EXPECT_TRUE(QRectF(view_.rect()).contains(label));
  }
}

TEST_F(PlanView, LabelsNeverOverlapHoweverDenseThePoints) {
  // 1,600 points 1 m apart, some 20 pixels: far too close for every label,
  // room for those between the rows of markers.
  view_.resize(900, 900);
  Show(Grid(40, 1.0));
  for (PlanLabels labels : {PlanLabels{true, false, false}, PlanLabels{true, true, true}}) {
    view_.SetLabels(labels);
    view_.grab();
    const std::vector<QRectF>& boxes = view_.LabelBoxes();
    ASSERT_GT(boxes.size(), 10u);
    EXPECT_LT(boxes.size(), 1600u);
    for (size_t i = 0; i < boxes.size(); ++i) {
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        ASSERT_FALSE(boxes[i].intersects(boxes[j])) << i << " and " << j;
      }
    }
  }
  // With room to spare, every label shows: nine points on a plan large enough
  // for the widest labels of any platform's font.
  view_.resize(1200, 900);
  Show(Grid(3, 20.0));
  view_.grab();
  EXPECT_EQ(view_.LabelBoxes().size(), 9u);
  view_.SetLabels({false, false, false});
  view_.grab();
  EXPECT_TRUE(view_.LabelBoxes().empty());
}

TEST_F(PlanView, SavesThePlanAsPngSvgAndPdf) {
  Show(kThree);
  QTemporaryDir dir;
  struct Case {
    const char* name;
    const char* starts_with;
  };
  for (const Case& c :
       {Case{"plan.png", "\x89PNG"}, Case{"plan.svg", "<?xml"}, Case{"plan.PDF", "%PDF"}}) {
    SCOPED_TRACE(c.name);
    QString error;
    if (QByteArray(c.name).endsWith("svg") && !SvgAvailable()) {
      EXPECT_FALSE(view_.Save(dir.filePath(c.name), &error));
      EXPECT_TRUE(error.contains("SVG"));
      continue;
    }
    ASSERT_TRUE(view_.Save(dir.filePath(c.name), &error)) << error.toStdString();
    QFile file(dir.filePath(c.name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith(c.starts_with));
    if (QByteArray(c.name).endsWith("svg")) {
      EXPECT_TRUE(bytes.contains("A2"));
    }
  }
  QImage png(dir.filePath("plan.png"));
  EXPECT_EQ(png.size(), view_.size() * 2);

  QString error;
  EXPECT_FALSE(view_.Save(dir.filePath("plan.bmp"), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(view_.Save(dir.filePath("missing/plan.png"), &error));
  EXPECT_FALSE(error.isEmpty());
}

// The outlier far to the east that the survey check rings sits where the
// legend stands unless the fit leaves the legend its room.
const std::string kOutlierEast =
    Grid(4, 10.0) + Ortiq({"FAR,WALL,501500.000,3000015.000,10.000",
                           "S1,STN,500010.000,3000030.000,10.000"});

TEST_F(PlanView, AfterFittingNoPointIsUnderTheLegendOrCutAtAnEdge) {
  const QSize sizes[] = {{400, 300}, {240, 420}, {900, 260}, {600, 600}};
  const QFont original = QApplication::font();
  for (const char* family : {"", "DejaVu Serif", "Noto Sans CJK SC"}) {
    QFont font = original;
    if (*family) font.setFamily(family);
    QApplication::setFont(font);
    for (QSize size : sizes) {
      for (PlanExtras extras : {PlanExtras{false, true}, PlanExtras{true, true}}) {
        SCOPED_TRACE(::testing::Message() << family << " " << size.width() << "x"
                                          << size.height() << " grid " << extras.grid);
        view_.resize(size);
        view_.SetExtras(extras);
        Show(kOutlierEast);
        view_.FitAll();
        view_.grab();
        const QRectF legend = view_.Painter().LegendBox();
        ASSERT_FALSE(legend.isEmpty());
        const PlanData& plan = *view_.Plan();
        for (size_t i = 0; i < plan.set.points.size(); ++i) {
          const QRectF marker = MarkerBox(plan, i, QPointF(At(i)));
          EXPECT_FALSE(marker.intersects(legend)) << i;
          EXPECT_TRUE(QRectF(view_.rect()).contains(marker)) << i;
        }
        for (const QRectF& label : view_.LabelBoxes()) {
          EXPECT_FALSE(label.intersects(legend));
          EXPECT_TRUE(QRectF(view_.rect()).contains(label));
        }
      }
    }
  }
  QApplication::setFont(original);

  // Folded, the legend is not drawn and the points take its room.
  view_.resize(400, 300);
  view_.SetExtras({false, true});
  Show(kOutlierEast);
  const double with_legend = view_.Transform().scale;
  view_.SetExtras({false, false});
  view_.grab();
  EXPECT_TRUE(view_.Painter().LegendBox().isEmpty());
  EXPECT_GT(view_.Transform().scale, with_legend);
}

TEST_F(PlanView, LabelsNeverTouchAnotherPointsMarker) {
  const QFont original = QApplication::font();
  for (const char* family : {"", "DejaVu Serif"}) {
    QFont font = original;
    if (*family) font.setFamily(family);
    QApplication::setFont(font);
    for (QSize size : {QSize(400, 300), QSize(800, 600)}) {
      for (double spacing : {1.0, 3.0, 8.0}) {
        SCOPED_TRACE(::testing::Message() << family << " " << size.width() << " " << spacing);
        view_.resize(size);
        view_.SetLabels({true, true, true});
        Show(Grid(12, spacing) + kOutlierEast);
        const PlanData& plan = *view_.Plan();
        const std::vector<QRectF>& labels = view_.LabelBoxes();
        for (size_t i = 0; i < plan.set.points.size(); ++i) {
          const QRectF marker = MarkerBox(plan, i, QPointF(At(i)));
          for (const QRectF& label : labels) {
            ASSERT_FALSE(label.intersects(marker)) << "point " << i;
          }
        }
      }
    }
  }
  QApplication::setFont(original);
}

TEST_F(PlanView, TheGridIsLabelledInWholeStepsAndSwitchable) {
  Show(Grid(5, 37.0));
  EXPECT_TRUE(view_.Painter().GridLines().empty());
  const QImage plain = view_.grab().toImage();
  view_.SetExtras({true, true});
  const QImage gridded = view_.grab().toImage();
  EXPECT_NE(plain, gridded);
  const std::vector<GridLine>& lines = view_.Painter().GridLines();
  size_t east = 0, north = 0;
  double step = 0;
  for (const GridLine& line : lines) {
    (line.east ? east : north) += 1;
    const double expected = line.east ? view_.Transform().ToScreen(line.value, 0).x()
                                      : view_.Transform().ToScreen(0, line.value).y();
    EXPECT_NEAR(line.at, expected, 1e-6);
    EXPECT_GE(line.at, 0);
    EXPECT_LE(line.at, line.east ? view_.width() : view_.height());
  }
  ASSERT_GE(east, 2u);
  ASSERT_GE(north, 2u);
  step = lines[1].value - lines[0].value;
  // 1, 2 or 5 times a power of ten, and every line a multiple of it.
  const double power = std::pow(10.0, std::floor(std::log10(step)));
  const double mantissa = step / power;
  EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
              std::abs(mantissa - 5) < 1e-9)
      << step;
  for (const GridLine& line : lines) {
    EXPECT_NEAR(line.value / step, std::round(line.value / step), 1e-6) << line.value;
  }
  view_.SetExtras({false, true});
  view_.grab();
  EXPECT_TRUE(view_.Painter().GridLines().empty());
}

// Runs a poppler tool on a PDF: its standard output, or why it did not run.
QByteArray Poppler(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) {
    ADD_FAILURE() << tool.toStdString() << " did not run (Debian: poppler-utils)";
    return {};
  }
  return process.readAllStandardOutput();
}

// Where the first page of a PDF holds anything but white, at 30 dots an inch.
QRect Inked(const QString& pdf) {
  QTemporaryDir dir;
  Poppler("pdftoppm", {"-png", "-r", "30", "-singlefile", pdf, dir.filePath("page")});
  const QImage page(dir.filePath("page.png"));
  QRect inked;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if (page.pixelColor(x, y).lightness() < 250) inked |= QRect(x, y, 1, 1);
    }
  }
  return inked;
}

// The page of a PDF plan as poppler draws it: the title and the date at the
// top, the plan filling the rest of the page, the scale bar and the legend.
void ExpectAFullPage(const QString& pdf, const QString& title) {
  if (QSysInfo::productType() == QStringLiteral("windows")) {
    GTEST_SKIP() << "poppler reads the page back in the Linux suite; here it is only written";
  }
  const QString text = QString::fromUtf8(Poppler("pdftotext", {pdf, "-"}));
  EXPECT_TRUE(text.contains(title)) << text.toStdString();
  EXPECT_TRUE(text.contains(QDate::currentDate().toString("yyyy-MM-dd")));
  EXPECT_TRUE(text.contains(QRegularExpression("\\d+ m\\b"))) << "no scale bar";
  EXPECT_TRUE(text.contains("C1 (")) << "no legend";

  QTemporaryDir dir;
  Poppler("pdftoppm", {"-png", "-r", "30", "-singlefile", pdf, dir.filePath("page")});
  const QImage page(dir.filePath("page.png"));
  ASSERT_FALSE(page.isNull());
  EXPECT_GT(page.width(), page.height());  // the plan is wider than high: landscape
  // The coloured markers spread over the page, not over its upper half alone.
  int top = page.height(), bottom = 0, left = page.width(), right = 0;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) < 60)
        continue;  // white, gray or black: not a marker
      top = std::min(top, y), bottom = std::max(bottom, y);
      left = std::min(left, x), right = std::max(right, x);
    }
  }
  EXPECT_LT(top, page.height() / 4);
  EXPECT_GT(bottom, page.height() * 3 / 4);
  EXPECT_LT(left, page.width() / 4);
  EXPECT_GT(right, page.width() * 3 / 4);
}

TEST_F(PlanView, APdfOrPrintedPlanFillsThePageWithTitleDateScaleBarGridAndLegend) {
  view_.resize(500, 300);
  Show(Grid(6, 10.0));
  view_.SetSheetTitle(QStringLiteral("K12 工地.txt"));
  QTemporaryDir dir;
  QString error;
  ASSERT_TRUE(view_.Save(dir.filePath("plan.pdf"), &error)) << error.toStdString();
  ExpectAFullPage(dir.filePath("plan.pdf"), QStringLiteral("K12 工地.txt"));

  QPrinter printer(QPrinter::HighResolution);
  PointsPlanView::PreparePrinter(printer);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("printed.pdf"));
  printer.setPageOrientation(QPageLayout::Landscape);
  ASSERT_TRUE(view_.Print(printer));
  ExpectAFullPage(dir.filePath("printed.pdf"), QStringLiteral("K12 工地.txt"));
  // The printed page as the saved one: the same margins and title (read
  // back by poppler in the Linux suite).
  if (QSysInfo::productType() == QStringLiteral("windows")) return;
  EXPECT_EQ(Inked(dir.filePath("printed.pdf")), Inked(dir.filePath("plan.pdf")));
  for (const char* file : {"plan.pdf", "printed.pdf"}) {
    EXPECT_TRUE(QString::fromUtf8(Poppler("pdfinfo", {dir.filePath(file)})).contains(QStringLiteral("点位图")))
        << file;
  }
}

TEST_F(PlanView, MeasuringTakesTwoClickedPointsAndTheMouseGivesItsCoordinates) {
  Show(kThree);
  QSignalSpy measured(&view_, &PointsPlanView::measured);
  QSignalSpy clicked(&view_, &PointsPlanView::pointClicked);
  QSignalSpy at(&view_, &PointsPlanView::mouseAt);
  view_.SetMeasuring(true);
  for (size_t point : {0u, 2u, 1u}) {
    Mouse(QEvent::MouseButtonPress, At(point), Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, At(point), Qt::LeftButton, Qt::NoButton);
  }
  ASSERT_EQ(measured.size(), 1);
  EXPECT_EQ(measured[0][0].value<size_t>(), 0u);
  EXPECT_EQ(measured[0][1].value<size_t>(), 2u);
  EXPECT_EQ(view_.MeasureFrom(), std::optional<size_t>(1));  // the third click began anew
  EXPECT_TRUE(clicked.isEmpty());
  // A click beside every point changes nothing.
  Mouse(QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, QPoint(3, 3), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(view_.MeasureFrom(), std::optional<size_t>(1));

  Mouse(QEvent::MouseMove, QPoint(50, 60), Qt::NoButton, Qt::NoButton);
  ASSERT_FALSE(at.isEmpty());
  EXPECT_DOUBLE_EQ(at.back()[0].toDouble(), view_.Transform().EastAt(50));
  EXPECT_DOUBLE_EQ(at.back()[1].toDouble(), view_.Transform().NorthAt(60));
}

TEST(PlanData, AngleDataGivesStationsRaysAndTheFindings) {
  std::shared_ptr<const PlanData> plan =
      ReadPlanData(test::ExampleText("tqx250-angles.download.txt"), std::nullopt);
  ASSERT_FALSE(plan->Empty());
  EXPECT_EQ(plan->Kind(), FindPointKind("angles"));
  EXPECT_FALSE(plan->rays.empty());
  for (const auto& [station, point] : plan->rays) {
    EXPECT_EQ(plan->set.points[station].role, PointRole::kStation);
    EXPECT_TRUE(plan->set.points[point].observed);
  }
  size_t coded = 0;
  for (const PlanCode& code : plan->codes) coded += code.count;
  EXPECT_EQ(coded, plan->set.points.size());

  // A name at two places is a finding, marked on both points.
  std::shared_ptr<const PlanData> twice = ReadPlanData(
      Ortiq({"A1,,0.000,0.000,0", "A2,,10.000,0.000,0", "A1,,0.000,5.000,0"}), std::nullopt);
  ASSERT_FALSE(twice->findings.empty());
  EXPECT_NE(twice->finding_of[0], 0u);
  EXPECT_EQ(twice->finding_of[1], 0u);
  EXPECT_NE(twice->finding_of[2], 0u);
  EXPECT_TRUE(PointDescription(*twice, 2).contains(QStringLiteral("检查")));

  // A coordinate far beyond any number gives no point: its line is listed
  // with the others that give none, and spoils nothing.
  std::shared_ptr<const PlanData> huge = ReadPlanData(
      Ortiq({"A1,,0.000,0.000,0", "A2,,1e999,0.000,0", "A3,,10.000,5.000,0"}), std::nullopt);
  ASSERT_EQ(huge->set.points.size(), 2u);
  ASSERT_EQ(huge->set.unread.size(), 1u);
  EXPECT_EQ(huge->set.unread[0].line, 2u);
  EXPECT_EQ(huge->not_finite, 0u);
  EXPECT_EQ(huge->bounds.max_east, 10.0);
  EXPECT_EQ(huge->Nearest(9, 4), std::optional<size_t>(1));

  // A text of no kind: nothing to show, and why.
  std::shared_ptr<const PlanData> none = ReadPlanData("hello\r\nworld\r\n", std::nullopt);
  EXPECT_TRUE(none->Empty());
  EXPECT_TRUE(none->fits.empty());
}

}  // namespace
}  // namespace pqv
