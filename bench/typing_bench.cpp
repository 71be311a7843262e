// A key typed in the text window, in a 4 MB text (some 90,000 coordinate
// lines, beyond what can be typed but as the program puts it there) against
// the same key in a 4 KB text in the same iterations: the cost of a key must
// not grow with the text. Each iteration types a digit in the middle of a
// line, deletes it again and lets the window repaint; ratio_to_small is the
// large text's time over the small one's (the target: within 2).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <chrono>
#include <string>

#include "app/byte_text_edit.h"
#include "app/editor_text_window.h"
#include "bench_size.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string Lines(std::size_t bytes) {
  std::string text;
  for (int i = 1; text.size() < bytes; ++i) {
    text += "P" + std::to_string(i) + ",C1,500123.456,3400123.456,20.123\r\n";
  }
  return text;
}

struct Window {
  explicit Window(std::size_t bytes) : text(edit) {
    edit.resize(800, 500);
    edit.show();
    text.SetText(Lines(bytes));
    const auto middle = static_cast<std::ptrdiff_t>(bytes / 2);
    text.Select(middle, middle);
    text.ShowCaret();
    QApplication::processEvents();
  }
  double Key() {
    const Clock::time_point from = Clock::now();
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QApplication::sendEvent(&edit, &digit);
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(&edit, &back);
    edit.repaint();
    return std::chrono::duration<double>(Clock::now() - from).count();
  }
  pqv::ByteTextEdit edit;
  pqv::EditorTextWindow text;
};

void TypeAKey(benchmark::State& state) {
  Window small(4 * 1024), large(pqv::bench::BenchSize<std::size_t>(4 * 1024 * 1024, 64 * 1024));
  double small_seconds = 0, large_seconds = 0;
  for (auto _ : state) {
    small_seconds += small.Key();
    const double took = large.Key();
    large_seconds += took;
    state.SetIterationTime(took);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["large_us"] = large_seconds / n * 1e6;
  state.counters["small_us"] = small_seconds / n * 1e6;
  state.counters["ratio_to_small"] = large_seconds / small_seconds;
  if (large.edit.Bytes() != large.text.Text().size()) state.SkipWithError("count drifted");
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::RegisterBenchmark("Typing/KeyIn4MBAgainst4KB", TypeAKey)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
