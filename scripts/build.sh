#!/usr/bin/env bash
# Configures and builds everything into build/ (PQV120_JOBS compile jobs, else one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/compiler-cache.sh
jobs=${PQV120_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
