#!/usr/bin/env bash
# The demo's instrument end to end, without a display: scripts/demo.sh runs a
# download, an upload and a second download through pqv120-cli on its COM1,
# one right after the other, and leaves nothing behind.
#   scripts/tests/demo-test.sh BIN    (BIN: the folder of the built tools)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root"

fail() {
  echo "FAIL: $*" >&2
  echo "--- demo output:" >&2
  cat "$work/out" "$work/err" >&2
  exit 1
}

mkdir "$work/tmp"
TMPDIR="$work/tmp" PQV120_BIN="$bin" scripts/demo.sh --output-dir "$work/uploads" -- bash -c '
  set -e
  cli=$1/pqv120-cli
  "$cli" download --mode 2 --yes --timeout 2 -o "$2/first.txt"
  "$cli" upload tqx250 examples/ortiq-coordinates.txt --yes --delay 1 > /dev/null
  "$cli" download --mode 2 --yes --timeout 2 -o "$2/second.txt"
' demo "$bin" "$work" > "$work/out" 2> "$work/err" || fail "demo.sh ended with status $?"

download=examples/tqx250-coordinates.download.txt
cmp -s "$work/first.txt" "$download" || fail "the first download is not $download"
# The download offered when the upload opened the port was taken back.
cmp -s "$work/second.txt" "$download" || fail "the download after the upload is not $download"
"$bin/pqv120-cli" records tqx250 examples/ortiq-coordinates.txt | sed 's/\x02/\r\n/g' > "$work/records.txt"
cmp -s "$work/uploads/upload-2.txt" "$work/records.txt" || fail "the records uploaded are not those of the text"
grep -q '^instrument: transfer 2: upload (TQX200/250)$' "$work/out" || fail "no upload reported"
grep -q '^instrument: errors: 0$' "$work/out" || fail "the upload had errors"
grep -q '^instrument: transfer 3: download' "$work/out" || fail "the third transfer was not a download"

# Nothing left: neither the demo's folder nor the simulator.
[ -z "$(ls -A "$work/tmp")" ] || fail "the demo left $(ls "$work/tmp") behind"
! pgrep -f "pqv120-sim serve .*--link $work/tmp/" > /dev/null || fail "the simulator still runs"
echo "demo: download, upload and download again on COM1"
