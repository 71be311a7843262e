#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
#   ./run.sh --demo [...]   the same, with a simulated instrument on COM1 (scripts/demo.sh)
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--demo" ]; then
  shift
  scripts/ensure-deps.sh
  scripts/build.sh
  exec scripts/demo.sh "$@"
fi
scripts/ensure-deps.sh
scripts/build.sh
if [ -x build/pqv120 ]; then
  exec build/pqv120 "$@"
fi
exec build/pqv120-cli --help
