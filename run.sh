#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-deps.sh
scripts/build.sh
if [ -x build/pqv120 ]; then
  exec build/pqv120 "$@"
fi
exec build/pqv120-cli --help
