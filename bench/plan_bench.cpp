// Drawing the plan of 100,000 points, against the least any plan does:
// the same points drawn in one batch of one colour, in the same iterations.
// Reading a full window again, as the plan does after each change of the text.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <string>

#include "app/plan_view.h"
#include "window_texts.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPoints = 100000;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

std::string SiteText() {
  std::string text;
  for (int i = 0; i < kPoints; ++i) {
    text += "P" + std::to_string(i + 1) + ",C" + std::to_string(i % 20) + "," +
            std::to_string(500000 + (i % 316)) + "," + std::to_string(3500000 + i / 316) +
            ",10.5\r\n";
  }
  return text;
}

void BM_DrawPlan(benchmark::State& state) {
  pqv::PlanView plan;
  plan.resize(1000, 700);
  plan.SetText(SiteText());
  QImage image(plan.size(), QImage::Format_ARGB32_Premultiplied);
  std::vector<QPointF> dots;
  for (const pqv::Point& point : plan.Points().points) dots.push_back(plan.ScreenOf(point));
  double drawing = 0, baseline = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    plan.render(&image);
    double took = Seconds(start);
    drawing += took;
    state.SetIterationTime(took);

    start = Clock::now();
    {
      QPainter painter(&image);
      painter.fillRect(image.rect(), Qt::white);
      painter.setPen(QPen(Qt::blue, 4, Qt::SolidLine, Qt::SquareCap));
      painter.drawPoints(dots.data(), static_cast<int>(dots.size()));
    }
    baseline += Seconds(start);
  }
  state.counters["points"] = kPoints;
  state.counters["labels"] = static_cast<double>(plan.LabelsDrawn());
  state.counters["x_one_batch"] = drawing / baseline;
}

// What the plan does after each change of a full window of text.
void BM_ReadWindowForThePlan(benchmark::State& state) {
  static const std::string text = pqv::bench::OrtiqWindow();
  pqv::PlanView plan;
  plan.resize(1000, 700);
  for (auto _ : state) plan.SetText(text);
  state.counters["points"] = static_cast<double>(plan.Points().points.size());
}

BENCHMARK(BM_DrawPlan)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWindowForThePlan)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
