#!/usr/bin/env bash
# Builds pqv120-cli and the soak driver, then runs transfers of pqv120-cli
# against an instrument played on pseudo-terminals, a random fault on each.
#   scripts/soak.sh --short                 100 transfers of seed 1, 4 at a time
#   scripts/soak.sh --long COUNT [SEED]     COUNT transfers (seed: from the clock), 4 at a time
# Every transfer not OK is printed with what went wrong; the last line counts
# each verdict. Exit status 0 when every transfer was OK. One transfer again:
#   build/pqv120-soak --seed SEED --only INDEX
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${PQV120_JOBS:-4}

case "${1:-}" in
  --short) count=100 seed=1 ;;
  --long)
    [ $# -ge 2 ] || { sed -n '2,9s/^# \{0,1\}//p' "$0" >&2; exit 2; }
    count=$2 seed=${3:-$(date +%s)} ;;
  *) sed -n '2,9s/^# \{0,1\}//p' "$0" >&2; exit 2 ;;
esac
. scripts/compiler-cache.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target pqv120-soak >/dev/null
build/pqv120-soak --count "$count" --seed "$seed" --jobs "$jobs"
