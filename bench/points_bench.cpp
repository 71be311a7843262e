// Reading the points of a window filled to its limit of 1,048,575 bytes, for
// each kind, against two baselines measured in the same iterations: reading
// the text from a file, and (where there is one) the conversion of the text.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kinds/kind_detection.h"
#include "window_texts.h"

namespace {

using namespace pqv::bench;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// The bytes pass through a string stream and are copied again by str(), so the file baseline
// includes both copies as well as the disk or cache access.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The name must be one FindPointKind knows, since the result is dereferenced at once; it also
// keeps each kind's scratch file apart.
void RunReading(benchmark::State& state, const char* name, const std::string& text) {
  const pqv::PointKind kind = pqv::FindPointKind(name);
  const pqv::Conversion convert = kind->convert;
  const std::string path =
      (std::filesystem::temp_directory_path() / ("pqv120-points-bench-" + std::string(name) + ".txt")).string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the loop first reads it.
  std::ofstream(path, std::ios::binary) << text;
  double reading = 0, file = 0, conversion = 0;
  size_t points = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    std::string bytes = ReadFile(path);
    file += Seconds(start);
    benchmark::DoNotOptimize(bytes);

    start = Clock::now();
    // The points are read from the text in memory, not from the bytes just loaded, so this time
    // holds no file access.
    pqv::PointSet set = pqv::ReadPoints(text, kind);
    double took = Seconds(start);
    reading += took;
    points = set.points.size();
    benchmark::DoNotOptimize(set);
    // Only the reading counts as the iteration's time; the two baselines run in the same pass but
    // are left out.
    state.SetIterationTime(took);

    if (convert) {
      start = Clock::now();
      pqv::ConversionResult result = convert(text);
      conversion += Seconds(start);
      benchmark::DoNotOptimize(result);
    }
  }
  std::remove(path.c_str());
  if (points == 0) state.SkipWithError("the text gave no point");
  state.counters["points"] = static_cast<double>(points);
  // Both sums cover the same iterations, so their count cancels out: 0.6 s of reading over 0.2 s
  // of file access gives 3.
  state.counters["x_file_read"] = reading / file;
  // Without a conversion the sum stays 0, so the ratio is left out instead of dividing by it.
  if (convert) state.counters["x_conversion"] = reading / conversion;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ReadOrtiq(benchmark::State& state) {
  // Static, because the library may call the function several times while it settles the iteration
  // count; the text is built once, outside the timed loop.
  static const std::string text = OrtiqWindow();
  RunReading(state, "ortiq", text);
}
void BM_ReadTqx100(benchmark::State& state) {
  static const std::string text = Tqx100Window();
  RunReading(state, "tqx100", text);
}
void BM_ReadTqx250(benchmark::State& state) {
  static const std::string text = Tqx250Window();
  RunReading(state, "tqx250", text);
}
void BM_ReadAngles(benchmark::State& state) {
  static const std::string text = AnglesWindow();
  RunReading(state, "angles", text);
}
void BM_ReadPqv900(benchmark::State& state) {
  static const std::string text = Pqv900Window();
  RunReading(state, "pqv900", text);
}

// Telling the kind reads the text as every kind once.
void BM_DetectKind(benchmark::State& state) {
  static const std::string text = Tqx250Window();
  for (auto _ : state) benchmark::DoNotOptimize(pqv::DetectPointKind(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_ReadOrtiq)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTqx100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTqx250)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAngles)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPqv900)->UseManualTime()->Unit(benchmark::kMillisecond);
// No manual time here: the loop never calls SetIterationTime, so the library times it whole.
BENCHMARK(BM_DetectKind)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
