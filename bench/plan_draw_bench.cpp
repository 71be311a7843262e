// Drawing the plan of 100,000 points, as the window draws it on every pan or
// zoom, against a baseline drawn in the same iterations: the same number of
// plain one-pixel dots on a picture of the same size. Cases: all points
// fitted in view with their names (also with the grid), zoomed in with every label part, angle
// data with a ray for every observation, and a frame of the plan widget while
// the user drags it (the picture moved along, drawn afresh once the mouse rests).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "app/points_plan_data.h"
#include "app/points_plan_painter.h"
#include "app/points_plan_view.h"
#include "bench_size.h"
#include "window_texts.h"

namespace {

using Clock = std::chrono::steady_clock;
// Angles() divides this by 100 to get its stations, so a size that is not a multiple of 100 would
// give it fewer observations than Coordinates() has points.
const int kPoints = pqv::bench::BenchSize(100000, 2000);
const QSize kView(1200, 800);

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// 100,000 points (2,000 in a small run) over 2 km, 12 codes.
std::string Coordinates() {
  // The fixed seed gives the same text on every run of a build, so times from separate runs can be
  // compared.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> metres(0, 2000);
  std::string text;
  for (int i = 0; i < kPoints; ++i) {
    char line[96];
    // The longest line, such as P100000,C11,501999.999,3401999.999,40.000 with its line end, takes
    // 43 characters, well within the buffer.
    std::snprintf(line, sizeof line, "P%d,C%d,%.3f,%.3f,%.3f\r\n", i + 1, i % 12,
                  500000 + metres(random), 3400000 + metres(random), 20 + metres(random) / 100);
    text += line;
  }
  return text;
}

// A station for every 100 points, with 100 observations each.
std::string Angles() {
  using pqv::bench::Record;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> metres(0, 2000), unit(0, 1);
  std::string text;
  char field[32];
  // 100,000 points make 1,000 stations; the short run's 2,000 make 20. Each station's two records
  // are written ahead of its observations.
  for (int s = 0; s < kPoints / 100; ++s) {
    std::string east = std::to_string(metres(random)), north = std::to_string(metres(random));
    text += Record("02TP", {{6, "S" + std::to_string(s)},
                            {20, north},
                            {36, east},
                            {52, "10.000"},
                            {68, "1.500"},
                            {84, "STN"}});
    text += Record("03NM", {{5, "1.800"}});
    for (int o = 0; o < 100; ++o) {
      std::snprintf(field, sizeof field, "%.3f", 5 + 95 * unit(random));
      // Copied out because field is overwritten by the direction just below, before the record is
      // put together.
      const std::string distance = field;
      // Degrees, then two digits each of minutes and seconds: 85 degrees 3 minutes 7 seconds is
      // written 85.0307. The zero padding matters, since without it the same angle would read
      // 85.37.
      std::snprintf(field, sizeof field, "%d.%02d%02d", static_cast<int>(360 * unit(random)),
                    static_cast<int>(60 * unit(random)), static_cast<int>(60 * unit(random)));
      // Names run on across stations, so none repeats: observation 7 of station 3 is P307.
      text += Record("09F1", {{6, "P" + std::to_string(s * 100 + o)},
                              {36, distance},
                              {52, "90.0000"},
                              {68, field},
                              {84, "C" + std::to_string(o % 12)}});
    }
  }
  return text;
}

// Baseline: the same number of plain dots on a picture of the same size.
double DrawDots(QImage& picture, const std::vector<QPointF>& dots) {
  const auto start = Clock::now();
  QPainter on(&picture);
  // Also wipes what the previous iteration left on the shared picture.
  on.fillRect(picture.rect(), Qt::white);
  // Width 0 is Qt's cosmetic pen, one pixel wide whatever the painter's transform.
  on.setPen(QPen(Qt::black, 0));
  on.drawPoints(dots.data(), static_cast<int>(dots.size()));
  return Seconds(start);
}

// Reads the text and fits the plan once, then in each iteration draws the dots and the plan on the
// same picture, each under its own clock. Only the plan's time goes to SetIterationTime, so cases
// that call this must be registered with UseManualTime.
void DrawPlan(benchmark::State& state, const std::string& text, double zoom,
              pqv::PlanLabels labels, pqv::PlanExtras extras = {}) {
  std::shared_ptr<const pqv::PlanData> plan = pqv::ReadPlanData(text, std::nullopt);
  pqv::PlanTransform transform = pqv::PlanTransform::Fit(plan->bounds, QSizeF(kView), 24);
  transform.scale *= zoom;
  std::vector<QPointF> dots;
  // Worked out before the loop, so the baseline pays for drawing alone. Points that the zoom
  // pushes off the picture stay in the list, which keeps the number of dots the same at every
  // zoom.
  for (const pqv::Point& p : plan->set.points) dots.push_back(transform.ToScreen(p.east, p.north));

  QImage picture(kView, QImage::Format_ARGB32_Premultiplied);
  // One painter serves all iterations, so whatever it keeps between frames carries over; its label
  // boxes are read after the loop.
  pqv::PlanPainter painter;
  double drawing = 0, baseline = 0;
  for (auto _ : state) {
    baseline += DrawDots(picture, dots);
    const auto start = Clock::now();
    {
      // The inner scope ends the QPainter before the clock is read, so finishing the painting is
      // part of the measured time.
      QPainter on(&picture);
      painter.Paint(on, *plan, transform, labels, extras);
    }
    const double took = Seconds(start);
    drawing += took;
    state.SetIterationTime(took);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["points"] = static_cast<double>(plan->set.points.size());
  state.counters["rays"] = static_cast<double>(plan->rays.size());
  state.counters["labels"] = static_cast<double>(painter.LabelBoxes().size());
  // Seconds in total to milliseconds a frame: 0.6 s over 30 iterations is 20 ms. The ratio below
  // needs no division by n, as both totals cover the same iterations.
  state.counters["plan_ms"] = drawing / n * 1e3;
  state.counters["dots_ms"] = baseline / n * 1e3;
  state.counters["ratio_to_dots"] = drawing / baseline;
}

// Sends a real view one long drag: a press before the loop, a move and a render in each iteration,
// and the release after it. Only the move and its render are reported as the iteration's time.
void DragFrame(benchmark::State& state, const std::string& text) {
  pqv::PointsPlanView view;
  view.resize(kView);
  view.show();
  view.SetPlan(pqv::ReadPlanData(text, std::nullopt));
  QImage picture(kView, QImage::Format_ARGB32_Premultiplied);
  // Paints the view once before any clock starts, so that its first painting is not charged to the
  // first frame.
  view.render(&picture);
  std::vector<QPointF> dots;
  for (const pqv::Point& p : view.Plan()->set.points) {
    // Positions as they are before the drag; the baseline dots stay put while the plan moves.
    dots.push_back(view.Transform().ToScreen(p.east, p.north));
  }
  auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(at), Qt::LeftButton, held, Qt::NoModifier);
    // sendEvent runs the handler before it returns, so the event can live on the stack and its
    // handling falls inside the measured time. held is the state after the event, hence NoButton
    // for the release.
    QApplication::sendEvent(&view, &event);
  };
  QPoint at(600, 400);
  mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
  double drawing = 0, baseline = 0;
  int step = 0;
  for (auto _ : state) {
    baseline += DrawDots(picture, dots);
    const auto start = Clock::now();
    // Every frame shifts the mouse, so none is a move to the same place: from (600, 400) to (607,
    // 402), then (604, 404), a net 4 pixels right and down every two frames.
    at += QPoint(++step % 2 ? 7 : -3, 2);
    mouse(QEvent::MouseMove, at, Qt::LeftButton);
    // Draws straight into the picture instead of waiting for the event loop, which does not run
    // here.
    view.render(&picture);
    const double took = Seconds(start);
    drawing += took;
    state.SetIterationTime(took);
  }
  mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
  state.counters["points"] = static_cast<double>(dots.size());
  state.counters["frame_ms"] = drawing / static_cast<double>(state.iterations()) * 1e3;
  state.counters["dots_ms"] = baseline / static_cast<double>(state.iterations()) * 1e3;
  state.counters["ratio_to_dots"] = drawing / baseline;
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform when constructed. Offscreen lets the
  // benchmark run without a display, and a platform set by the user is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // The registered lambdas hold these texts by reference, so they must live until
  // RunSpecifiedBenchmarks returns. Building them here also keeps that work out of every timing.
  const std::string coordinates = Coordinates();
  const std::string angles = Angles();
  benchmark::RegisterBenchmark("Plan/Fitted/NameLabels",
                               [&](benchmark::State& s) {
                                 DrawPlan(s, coordinates, 1, {true, false, false});
                               })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Plan/Zoomed8x/AllLabels",
                               [&](benchmark::State& s) {
                                 DrawPlan(s, coordinates, 8, {true, true, true});
                               })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Plan/Angles/RaysAndNameLabels",
                               [&](benchmark::State& s) {
                                 DrawPlan(s, angles, 1, {true, false, false});
                               })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Plan/Fitted/NameLabelsGridAndLegend",
                               [&](benchmark::State& s) {
                                 DrawPlan(s, coordinates, 1, {true, false, false}, {true, true});
                               })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Plan/Fitted/NoLabels",
                               [&](benchmark::State& s) {
                                 DrawPlan(s, coordinates, 1, {false, false, false});
                               })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Plan/DragFrame/Angles",
                               [&](benchmark::State& s) { DragFrame(s, angles); })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  // Takes the benchmark flags out of argv. The cases above have to be registered before
  // RunSpecifiedBenchmarks, which runs those that match the filter.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
