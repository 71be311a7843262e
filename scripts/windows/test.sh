#!/usr/bin/env bash
# Builds the Windows programs (scripts/windows/build.sh) and tests them under wine, with
# no display: the core and shell tests, the transfers against the Linux build's simulator
# through a wine COM port, and the installer (installed, run and removed again).
# The wine prefix lives in build-win/, so nothing here touches the user's own.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${PQV120_JOBS:-$(nproc 2>/dev/null || echo 2)}
# Wine keeps its server's folders in TMPDIR too.
. scripts/scratch-folder.sh windows-test

scripts/windows/build.sh
# The Linux build plays the instrument: its simulator, and the relay that gives the
# tests under wine their instrument lines.
scripts/build.sh >/dev/null

source scripts/windows/wine-env.sh build-win/wineprefix
export QT_QPA_PLATFORM=offscreen

echo "Windows tests under wine"
# One wine session for the whole run: started anew for each test, it costs seconds.
# Its background services start here, away from the pipes that ctest reads.
start_wine_session() {
  wineserver --kill >/dev/null 2>&1 || true
  wineserver --persistent >/dev/null 2>&1
  wine cmd /c exit </dev/null >/dev/null 2>&1
}
start_wine_session
trap 'wineserver --kill >/dev/null 2>&1; rm -rf "$TMPDIR"' EXIT
# Now and then (about one full run in ten here) a wine session stalls as a whole, and
# every test still running in it waits for its time-out, whatever it tests. Those
# tests run once more, alone in a fresh session; a test that fails twice fails.
if ! scripts/tests/with-instrument-lines.sh build \
       ctest --test-dir build-win --output-on-failure -j "$jobs" --timeout 120; then
  echo "Windows tests: the failed ones once more, in a fresh wine session"
  start_wine_session
  scripts/tests/with-instrument-lines.sh build \
    ctest --test-dir build-win --rerun-failed --output-on-failure -j "$jobs" --timeout 120
fi
wineserver --kill >/dev/null 2>&1 || true
trap 'rm -rf "$TMPDIR"' EXIT

if [ -f scripts/windows/transfers-test.sh ]; then
  echo "Windows transfers against the simulator"
  bash scripts/windows/transfers-test.sh build build-win
fi

echo "Windows installer"
scripts/windows/installer-test.sh build-win build
