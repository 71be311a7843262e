#!/usr/bin/env bash
# Builds the Windows programs (scripts/windows-build.sh) and tests them under wine, with
# no display: the core and shell tests, the transfers against the Linux build's simulator
# through a wine COM port, and the installer (installed, run and removed again).
# The wine prefix lives in build-win/, so nothing here touches the user's own.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${PQV120_JOBS:-$(nproc 2>/dev/null || echo 2)}

scripts/windows-build.sh
[ -x build/pqv120-sim ] || scripts/build.sh

source scripts/windows-wine-env.sh build-win/wineprefix
export QT_QPA_PLATFORM=offscreen

echo "Windows tests under wine"
(cd build-win && ctest --output-on-failure -j "$jobs" --timeout 120)

if [ -f scripts/windows_e2e_test.sh ]; then
  echo "Windows transfers against the simulator"
  bash scripts/windows_e2e_test.sh build build-win
fi

echo "Windows installer"
scripts/windows_installer_test.sh build-win
