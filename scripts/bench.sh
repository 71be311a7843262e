#!/usr/bin/env bash
# Builds the benchmarks (bench/) and runs them.
#   scripts/bench.sh --short   every benchmark once on a small size: shows that
#                              each builds and runs; the times mean nothing
#   scripts/bench.sh --list    the benchmark programs
# A benchmark at full size runs by hand: build/NAME (bench/NAME.cpp says how).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${PQV120_JOBS:-$(nproc 2>/dev/null || echo 2)}

usage() { sed -n '2,6s/^# \{0,1\}//p' "$0" >&2; exit 2; }

build() {
  . scripts/compiler-cache.sh
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$jobs" --target benchmarks >/dev/null
}

# The programs the benchmarks target builds, from its dependencies.
programs() {
  for source in bench/*_bench.cpp; do
    name=$(basename "$source" .cpp)
    [ -x "build/$name" ] && echo "$name"
  done
}

case "${1:-}" in
  --short)
    build
    export PQV120_BENCH_SMALL=1 QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
    . scripts/scratch-folder.sh bench
    failed=0
    for name in $(programs); do
      log=build/bench-$name.log
      # Google Benchmark programs: each benchmark for as short a time as it allows.
      args=()
      grep -q 'benchmark/benchmark.h' "bench/$name.cpp" && args=(--benchmark_min_time=0.001)
      start=$SECONDS
      # A benchmark that fails says so in its output but not in its exit status.
      if "build/$name" "${args[@]}" >"$log" 2>&1 && ! grep -q 'ERROR OCCURRED' "$log"; then
        echo "bench: $name: ran ($((SECONDS - start)) s)"
      else
        echo "bench: $name: FAILED (log: $log)"
        tail -5 "$log" | sed 's/^/    /'
        failed=1
      fi
    done
    exit $failed
    ;;
  --list)
    build
    programs
    ;;
  *) usage ;;
esac
