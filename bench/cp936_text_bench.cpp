// Showing a full window of bytes (1,048,575) and taking it back, as opening
// a file, every read of the text and every save do.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "core/cp936_text.h"

namespace {

constexpr size_t kWindowLimit = 1048575;

// Chinese and ASCII coordinate lines, as a converted download holds them.
std::string CoordinateLines() {
  std::string text;
  for (int i = 0; text.size() < kWindowLimit; ++i) {
    text += "P" + std::to_string(i) + ",\xb7\xbf\xce\xdd,512.300,1034.250,12.000\r\n";
  }
  text.resize(kWindowLimit);
  return text;
}

std::string RandomBytes() {
  std::mt19937 rng(936);
  std::string text(kWindowLimit, '\0');
  for (char& b : text) b = static_cast<char>(rng());
  return text;
}

void BM_Show(benchmark::State& state, const std::string& bytes) {
  for (auto _ : state) benchmark::DoNotOptimize(pqv::Cp936ToDisplay(bytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_TakeBack(benchmark::State& state, const std::string& bytes) {
  std::u16string shown = pqv::Cp936ToDisplay(bytes);
  for (auto _ : state) benchmark::DoNotOptimize(pqv::DisplayToCp936(shown));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK_CAPTURE(BM_Show, coordinate_lines, CoordinateLines());
BENCHMARK_CAPTURE(BM_Show, random_bytes, RandomBytes());
BENCHMARK_CAPTURE(BM_TakeBack, coordinate_lines, CoordinateLines());
BENCHMARK_CAPTURE(BM_TakeBack, random_bytes, RandomBytes());

}  // namespace

BENCHMARK_MAIN();
