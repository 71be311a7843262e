#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ into build-fuzz/ with clang and runs them.
#   scripts/fuzz.sh --short [SECONDS]     every target SECONDS (default 3), two at a time
#   scripts/fuzz.sh --long TARGET SECONDS one target (fuzz_numbers, or numbers), as long as asked
#   scripts/fuzz.sh --list                the targets
# The corpus grows in build-fuzz/corpus/TARGET, on top of the seeds from examples/;
# an input that breaks a property is written to build-fuzz/findings/ and the run fails.
# Replay one with: build-fuzz/fuzz_TARGET build-fuzz/findings/FILE
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${PQV120_JOBS:-$(nproc 2>/dev/null || echo 2)}

usage() { sed -n '2,8s/^# \{0,1\}//p' "$0" >&2; exit 2; }

build() {
  command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing (scripts/ensure-deps.sh installs it)" >&2; exit 1; }
  mkdir -p build-fuzz
  # One build at a time, however many runs start together.
  exec 9>build-fuzz/.build-lock
  flock 9
  [ -f build-fuzz/CMakeCache.txt ] || cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build build-fuzz -j "$jobs" >/dev/null
  flock -u 9
}

# run TARGET SECONDS KIND: fuzzes, keeps the log (one per target and kind of
# run, so that a long run and a short one may go on side by side), says how it went.
run() {
  local target=$1 seconds=$2 log=build-fuzz/logs/$1-$3.log
  mkdir -p build-fuzz/corpus/"$target" build-fuzz/findings build-fuzz/logs
  # The receiver's instrument holds at most 4 KB unread; the other targets take the same.
  if build-fuzz/"$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
       -dict=fuzz/pqv120.dict -print_final_stats=1 -artifact_prefix=build-fuzz/findings/"$target"- \
       build-fuzz/corpus/"$target" build-fuzz/seeds/"${target#fuzz_}" >"$log" 2>&1; then
    echo "fuzz: $target: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$') executions, clean"
  else
    echo "fuzz: $target: FINDING (log: $log)"
    grep -E -A1 '^property broken|^==[0-9]+==ERROR|^SUMMARY|Test unit written' "$log" | cut -c1-400 | sed 's/^/    /'
    return 1
  fi
}

case "${1:-}" in
  --short)
    seconds=${2:-3}
    build
    . scripts/scratch-folder.sh fuzz  # the imports read their input from a file
    export -f run
    # Two at a time: a short run stays under a minute on two cores.
    xargs -P 2 -I{} bash -c "run {} $seconds short" <build-fuzz/targets.txt
    ;;
  --long)
    [ $# -eq 3 ] || usage
    target=fuzz_${2#fuzz_}
    build
    grep -qx "$target" build-fuzz/targets.txt || { echo "fuzz: no target $target" >&2; exit 2; }
    . scripts/scratch-folder.sh fuzz  # the imports read their input from a file
    run "$target" "$3" long
    ;;
  --list)
    build
    cat build-fuzz/targets.txt
    ;;
  *) usage ;;
esac
