// Each conversion on a window filled to its limit of 1,048,575 bytes.
#include <benchmark/benchmark.h>

#include <string>

#include "convert/angle_distance.h"
#include "convert/pcode_encoding.h"
#include "convert/pqv900_coordinates.h"
#include "convert/tqx100_coordinates.h"
#include "convert/tqx250_coordinates.h"
#include "window_texts.h"

namespace {

using namespace pqv::bench;

// Times one conversion of the whole input. The caller makes the text before the timed loop, so
// only convert is measured, with its result built and destroyed on each pass.
void RunConversion(benchmark::State& state, pqv::ConversionResult (*convert)(std::string_view),
                   const std::string& input) {
  for (auto _ : state) {
    pqv::ConversionResult result = convert(input);
    if (!result.ok) state.SkipWithError("the input did not convert");
    // Nothing else uses the converted text, so this keeps the compiler from dropping work whose
    // outcome is unread.
    benchmark::DoNotOptimize(result);
  }
  // Throughput counts the bytes read, not those written: 10 passes over 1,000,000 bytes count as
  // 10,000,000 however long the results are.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

void BM_Tqx100(benchmark::State& state) {
  // Static, because the library may call this function several times while it settles on an
  // iteration count; the window is then built once.
  static const std::string input = Tqx100Window();
  RunConversion(state, pqv::ConvertTqx100Coordinates, input);
}

void BM_Tqx250(benchmark::State& state) {
  static const std::string input = Tqx250Window();
  RunConversion(state, pqv::ConvertTqx250Coordinates, input);
}

void BM_Pqv900(benchmark::State& state) {
  static const std::string input = Pqv900Window();
  RunConversion(state, pqv::ConvertPqv900Coordinates, input);
}

void BM_Angles(benchmark::State& state) {
  static const std::string input = AnglesWindow();
  RunConversion(state, pqv::ConvertAngleDistance, input);
}

void BM_PointCodes(benchmark::State& state) {
  static const std::string input = Tqx100Download("_:012KZ        ");  // a point-code list
  RunConversion(state, pqv::EncodePointCodes, input);
}

BENCHMARK(BM_Tqx100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tqx250)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pqv900)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Angles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointCodes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
