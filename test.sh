#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then every benchmark
# once on a small size, a short run of every fuzz target (when clang is here)
# and a short soak of the transfers. Every stage runs, whatever the one before
# it gave; the failed ones are named at the end, and the exit status is 1.
set -uo pipefail
cd "$(dirname "$0")"
scripts/ensure-deps.sh || exit 1
# The build's test listing starts Qt: the scratch folder comes first.
. scripts/scratch-folder.sh test

# Without a build there is nothing to test.
scripts/build.sh || { echo "test.sh: the build failed" >&2; exit 1; }

failed=()
stage() {
  local name=$1; shift
  echo "== $name"
  "$@" || failed+=("$name")
}
unit_tests() (
  export QT_QPA_PLATFORM=offscreen
  cd build && ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" --timeout 120
)
fuzz_short() {
  if command -v clang++ >/dev/null; then
    scripts/fuzz.sh --short
  else
    echo "fuzz: clang++ is missing, the fuzz targets did not run" >&2
    return 1
  fi
}
stage tests unit_tests
stage benchmarks scripts/bench.sh --short
stage fuzz fuzz_short
stage soak scripts/soak.sh --short

if [ ${#failed[@]} -gt 0 ]; then
  echo "test.sh: FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "test.sh: every stage passed"
