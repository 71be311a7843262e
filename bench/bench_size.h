// How much a benchmark works on: its full size, or a small one when
// PQV120_BENCH_SMALL is set, as for the one short run of every benchmark in
// the test suite (scripts/bench.sh --short), which shows that each still
// builds and runs but measures nothing worth keeping.
#pragma once

#include <cstdlib>

namespace pqv::bench {

inline bool SmallRun() { return std::getenv("PQV120_BENCH_SMALL") != nullptr; }

template <typename Size>
Size BenchSize(Size full, Size small) {
  return SmallRun() ? small : full;
}

}  // namespace pqv::bench
