#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then every benchmark
# once on a small size, a short run of every fuzz target (when clang is here)
# and a short soak of the transfers.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-deps.sh
scripts/build.sh
(
  export QT_QPA_PLATFORM=offscreen
  cd build
  ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" --timeout 120
)
scripts/bench.sh --short
if command -v clang++ >/dev/null; then
  scripts/fuzz.sh --short
else
  echo "fuzz: clang++ is missing, the fuzz targets did not run" >&2
fi
scripts/soak.sh --short
