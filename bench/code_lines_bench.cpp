// The lines of 100,000 points by the default code table, as the plan reads
// them again while a download grows: in lines of 2,000 points, the longest
// whose crossings are looked for (the check takes the square of their number),
// and in short lines of ten, as house corners and wall strings come.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_size.h"
#include "core/utf8_text.h"
#include "linework/code_lines.h"

namespace {

using pqv::bench::BenchSize;

// Points along gentle curves that never cross, each line under a code of its own string.
std::vector<pqv::Point> Survey(size_t points, size_t per_line) {
  std::string road;
  pqv::Utf8ToCp936("路边线", &road);
  std::vector<pqv::Point> survey(points);
  for (size_t i = 0; i < points; ++i) {
    const size_t line = i / per_line, at = i % per_line;
    pqv::Point& p = survey[i];
    p.name = "P" + std::to_string(i);
    p.code = road + std::to_string(line + 1);
    p.east = static_cast<double>(at);
    p.north = static_cast<double>(line) * 100 + static_cast<double>(at * at) / static_cast<double>(per_line);
    p.height = 1.0;
    p.line = static_cast<uint32_t>(i + 1);
  }
  return survey;
}

void Lines(benchmark::State& state, size_t per_line) {
  const std::vector<pqv::Point> survey = Survey(BenchSize<size_t>(100000, 4000), per_line);
  size_t lines = 0;
  for (auto _ : state) {
    pqv::LineWork work = pqv::BuildCodeLines(survey, pqv::DefaultCodeTable());
    lines = work.lines.size();
    benchmark::DoNotOptimize(work);
  }
  state.counters["lines"] = static_cast<double>(lines);
}

void BM_LongLines(benchmark::State& state) { Lines(state, 2000); }
void BM_ShortLines(benchmark::State& state) { Lines(state, 10); }
BENCHMARK(BM_LongLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
