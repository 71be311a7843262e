#!/usr/bin/env bash
# Runs a command (the Windows tests under wine) with instrument lines at hand:
# pqv120-pty-relay from the Linux build makes a pseudo-terminal for every test
# that asks, and PQV120_PTY_RELAY tells the tests where it listens.
#   scripts/tests/with-instrument-lines.sh LINUX_BUILD COMMAND [ARGS...]
set -euo pipefail
relay=$(cd "${1:?Linux build folder}" && pwd)/pqv120-pty-relay
shift
[ -x "$relay" ] || { echo "with-instrument-lines: $relay is missing (scripts/build.sh)" >&2; exit 1; }
ports=$(mktemp)
"$relay" >"$ports" &
relay_pid=$!
trap 'kill "$relay_pid" 2>/dev/null || true; rm -f "$ports"' EXIT
for _ in $(seq 100); do [ -s "$ports" ] && break; sleep 0.05; done
PQV120_PTY_RELAY=$(head -1 "$ports")
[ -n "$PQV120_PTY_RELAY" ] || { echo "with-instrument-lines: the relay did not start" >&2; exit 1; }
export PQV120_PTY_RELAY
"$@"
