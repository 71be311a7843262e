#!/usr/bin/env bash
# The Windows pqv120-cli.exe on a wine COM port against the Linux pqv120-sim,
# transfer for transfer the same as the Linux pqv120-cli: downloads in every
# mode (mode 1 with and without Ack/Nak), uploads of every kind, a silent
# instrument, and the conversions. Standard output, the file written, the
# records the instrument took, the exit statuses and the messages must agree
# byte for byte.
#   scripts/windows/transfers-test.sh LINUX_BUILD WIN_BUILD
# (the folders holding pqv120-sim and pqv120-cli, and pqv120-cli.exe)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
linux=$(cd "${1:?Linux build folder}" && pwd)
win=$(cd "${2:?Windows build folder}" && pwd)
sim=$linux/pqv120-sim
cli=$linux/pqv120-cli
cli_exe=$win/pqv120-cli.exe
# Messages are compared byte for byte with Linux's: in UTF-8 with LF, not the code page and CR LF.
export PQV120_UTF8=1
for program in "$sim" "$cli" "$cli_exe"; do
  [ -x "$program" ] || { echo "windows transfers: $program is missing" >&2; exit 1; }
done
examples=$root/examples

work=$(mktemp -d)
sim_pid=
cleanup() {
  if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; fi
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# A wine of our own; its COM1 is whatever the link $line points at, so each
# simulator run below (which makes the link anew) is on the same COM1. Wine
# reads its port map when the wineserver starts.
source "$root/scripts/windows/wine-env.sh" "$win/e2e-wineprefix"
line=$work/line
wine reg add 'HKLM\Software\Wine\Ports' /v COM1 /t REG_SZ /d "$line" /f >/dev/null 2>&1
# COM9, as Windows numbers a USB adapter, on a line of its own: reached
# through the mapping of COM1 below.
line9=$work/line9
wine reg add 'HKLM\Software\Wine\Ports' /v COM9 /t REG_SZ /d "$line9" /f >/dev/null 2>&1
wineserver -k >/dev/null 2>&1 || true
wineserver --wait >/dev/null 2>&1 || true
# Started here, so that none of its output lands among the program's.
wineserver --persistent >/dev/null 2>&1
# COM1 must be the port itself on both sides, not an override.
for n in 1 2 3 4 5 6; do unset "PQV120_COM$n"; done
export XDG_CONFIG_HOME=$work/config  # the Linux tools' settings: a scratch store
export XDG_DATA_HOME=$work/data      # and their archive of transfers

failures=0
fail() {
  echo "windows transfers: FAIL: $*" >&2
  failures=$((failures + 1))
}

# One transfer on one side (linux or windows):
#   run SIDE CASE INPUT SIM_ARGS... -- CLI_ARGS...
# INPUT goes to the program's standard input (/dev/null for none). Leaves in
# $work/SIDE/CASE/: out, err, status, sim (the simulator's report without the
# device line) and whatever files the program and the simulator wrote there.
run() {
  local side=$1 name=$2 input=$3
  shift 3
  local sim_args=()
  while [ "$1" != -- ]; do sim_args+=("$1"); shift; done
  shift
  local dir=$work/$side/$name
  mkdir -p "$dir"
  rm -f "$line"
  (cd "$dir" && exec "$sim" "${sim_args[@]}" --link "$line" >sim.report 2>sim.err) &
  sim_pid=$!
  for _ in $(seq 100); do [ -e "$line" ] && break; sleep 0.05; done
  [ -e "$line" ] || { fail "$name: the simulator made no line ($(cat "$dir/sim.err"))"; return; }

  local status=0
  if [ "$side" = linux ]; then
    (cd "$dir" && PQV120_COM1=$line timeout 30 "$cli" "$@" <"$input" >out 2>err) || status=$?
  else
    (cd "$dir" && timeout 30 wine "$cli_exe" "$@" <"$input" >out 2>err) || status=$?
  fi
  echo "program: $status" >"$dir/status"

  # The simulator ends with its transfer; one left waiting (nothing came) is
  # stopped, and so is one that serves, once it has kept the upload's records.
  local sim_status=0
  for _ in $(seq 100); do
    kill -0 "$sim_pid" 2>/dev/null || break
    [ "${sim_args[0]}" = serve ] && grep -q '^records written to' "$dir/sim.report" && break
    sleep 0.05
  done
  kill -INT "$sim_pid" 2>/dev/null || true
  wait "$sim_pid" || sim_status=$?
  sim_pid=
  echo "simulator: $sim_status" >>"$dir/status"
  # A program that closes the port and exits at once may be gone by the time the
  # simulator looks, which it says in words of its own: both mean a plain close.
  tail -n +2 "$dir/sim.report" |
    sed 's/^ended by: the port was closed, and the program has ended$/ended by: the program closed the port/' \
    >"$dir/sim" && rm "$dir/sim.report"
}

# The program alone on one side, standard input to standard output:
#   alone SIDE CASE INPUT CLI_ARGS...
alone() {
  local side=$1 name=$2 input=$3
  shift 3
  local dir=$work/$side/$name
  mkdir -p "$dir"
  local status=0
  if [ "$side" = linux ]; then
    (cd "$dir" && timeout 30 "$cli" "$@" <"$input" >out 2>err) || status=$?
  else
    (cd "$dir" && timeout 30 wine "$cli_exe" "$@" <"$input" >out 2>err) || status=$?
  fi
  echo "program: $status" >"$dir/status"
}

# Runs a case on both sides and compares every file they left.
#   both CASE EXPECTED_STATUS INPUT SIM_ARGS... -- CLI_ARGS...
#   both CASE EXPECTED_STATUS INPUT -- CLI_ARGS...    (no instrument)
both() {
  local name=$1 expected=$2
  shift 2
  if [ "$2" = -- ]; then
    alone linux "$name" "$1" "${@:3}"
    alone windows "$name" "$1" "${@:3}"
  else
    run linux "$name" "$@"
    run windows "$name" "$@"
  fi
  local status
  status=$(head -1 "$work/linux/$name/status" 2>/dev/null || echo missing)
  [ "$status" = "program: $expected" ] || fail "$name: the Linux pqv120-cli ended with '$status', not $expected"
  local file
  for file in $( { ls "$work/linux/$name"; ls "$work/windows/$name"; } | sort -u); do
    if ! cmp -s "$work/linux/$name/$file" "$work/windows/$name/$file"; then
      fail "$name: $file differs (< Linux, > Windows):"
      diff -a "$work/linux/$name/$file" "$work/windows/$name/$file" 2>&1 | head -20 >&2 || true
    fi
  done
  echo "windows transfers: $name"
}

# Compares a file a case wrote with what it should be.
expect_file() {
  cmp -s "$work/linux/$1/$2" "$3" || fail "$1: $2 is not $(basename "$3")"
}

none=/dev/null
line_options=(--yes --port COM1 --baud 9600 --timeout 2 --delay 1)

# Downloads: into a file, and once onto standard output.
both download-1 0 $none download --mode 1 --as-received "$examples/tqx100-coordinates.download.txt" \
  -- download --mode 1 -o received.txt "${line_options[@]}"
expect_file download-1 received.txt "$examples/tqx100-coordinates.download.txt"
both download-1-acknak 0 $none download --mode 1 --protocol acknak --as-received \
  "$examples/tqx100-point-codes.download.txt" \
  -- download --mode 1 --protocol acknak -o received.txt "${line_options[@]}"
expect_file download-1-acknak received.txt "$examples/tqx100-point-codes.download.txt"
both download-2 0 $none download --mode 2 "$examples/tqx250-coordinates.download.txt" \
  -- download --mode 2 -o received.txt "${line_options[@]}"
expect_file download-2 received.txt "$examples/tqx250-coordinates.download.txt"
both download-2-angles 0 $none download --mode 2 "$examples/tqx250-angles.download.txt" \
  -- download --mode 2 -o received.txt "${line_options[@]}"
expect_file download-2-angles received.txt "$examples/tqx250-angles.download.txt"
both download-3 0 $none download --mode 3 "$examples/pqv900-coordinates.download.txt" \
  -- download --mode 3 "${line_options[@]}"
expect_file download-3 out "$examples/pqv900-coordinates.download.txt"
# An instrument that sends nothing: the download's time-out, not a failure.
both download-silent 1 $none upload --mode 2 \
  -- download --mode 2 -o received.txt --yes --port COM1 --baud 9600 --timeout 1
grep -q '通讯超时' "$work/linux/download-silent/err" || fail "download-silent: no time-out message"

# Uploads of every kind, the text on standard input. The instrument stays on
# the line until the program has closed the port, as a real one does.
serve=(serve --output-dir .)
both upload-tqx100 0 "$examples/ortiq-coordinates.txt" "${serve[@]}" --mode 1 \
  -- upload tqx100 "${line_options[@]}"
both upload-tqx100-acknak 0 "$examples/ortiq-coordinates.txt" "${serve[@]}" --mode 1 --protocol acknak \
  -- upload tqx100 --protocol acknak "${line_options[@]}"
both upload-pcode 0 "$examples/point-codes.txt" "${serve[@]}" --mode 1 \
  -- upload pcode "${line_options[@]}"
both upload-tqx250 0 "$examples/ortiq-coordinates.txt" "${serve[@]}" --mode 2 \
  -- upload tqx250 "${line_options[@]}"
both upload-features 0 "$examples/feature-codes.txt" "${serve[@]}" --mode 2 \
  -- upload features "${line_options[@]}"
both upload-alignment 0 "$examples/road-alignment.txt" "${serve[@]}" --mode 2 \
  -- upload alignment "${line_options[@]}"
both upload-pqv900 0 "$examples/ortiq-coordinates.txt" "${serve[@]}" --mode 3 \
  -- upload pqv900 "${line_options[@]}"
for kind in tqx100 tqx100-acknak pcode tqx250 features alignment pqv900; do
  [ -s "$work/linux/upload-$kind/upload-1.txt" ] || fail "upload-$kind: the instrument took no records"
  grep -q '^errors: 0$' "$work/linux/upload-$kind/sim" || fail "upload-$kind: the instrument found faults"
done

# Conversions and upload records, standard input to standard output.
both convert-tqx100 0 "$examples/tqx100-coordinates.download.txt" -- convert tqx100
both convert-pcode 0 "$examples/tqx100-point-codes.download.txt" -- convert pcode
both convert-tqx250 0 "$examples/tqx250-coordinates.download.txt" -- convert tqx250
expect_file convert-tqx250 out "$examples/ortiq-coordinates.txt"
both convert-angles 0 "$examples/tqx250-angles.download.txt" -- convert angles
both convert-pqv900 0 "$examples/pqv900-coordinates.download.txt" -- convert pqv900
both records-tqx100 0 "$examples/ortiq-coordinates.txt" -- records tqx100
both records-features 0 "$examples/feature-codes.txt" -- records --describe features

# The COM ports wine has: COM1 is there.
wine "$cli_exe" ports >"$work/ports" 2>&1 || fail "ports: pqv120-cli.exe ports ended with $?"
grep -q '^  COM1\( \|$\)' "$work/ports" || fail "ports: COM1 is not listed: $(cat "$work/ports")"

# COM1 mapped to COM9: the download reaches the instrument on COM9, while
# nothing is on COM1's own line. The mapping is this wine user's, and is
# taken away again at the end.
mapped=$work/windows/download-mapped
mkdir -p "$mapped"
rm -f "$line" "$line9"
(cd "$mapped" && exec "$sim" download --mode 3 "$examples/pqv900-coordinates.download.txt" --link "$line9" \
   >sim.report 2>sim.err) &
sim_pid=$!
for _ in $(seq 100); do [ -e "$line9" ] && break; sleep 0.05; done
wine "$cli_exe" ports set COM1 COM9 >"$mapped/set" 2>&1 || fail "download-mapped: ports set ended with $?"
wine "$cli_exe" ports >"$mapped/ports" 2>&1 || true
grep -q '^  COM1 = \\\\\.\\COM9  (mapped)' "$mapped/ports" ||
  fail "download-mapped: COM1 is not mapped to COM9: $(cat "$mapped/ports")"
(cd "$mapped" && timeout 30 wine "$cli_exe" download --mode 3 -o received.txt "${line_options[@]}" \
   </dev/null >out 2>err) || fail "download-mapped: the download ended with $? ($(cat "$mapped/err"))"
cmp -s "$mapped/received.txt" "$examples/pqv900-coordinates.download.txt" ||
  fail "download-mapped: what came through COM9 is not what the instrument sent"
kill "$sim_pid" 2>/dev/null || true
wait "$sim_pid" 2>/dev/null || true
sim_pid=
wine "$cli_exe" ports clear COM1 >/dev/null 2>&1 || fail "download-mapped: ports clear ended with $?"
echo "windows transfers: download-mapped"

if [ "$failures" -gt 0 ]; then
  echo "windows transfers: $failures difference(s) between pqv120-cli.exe and pqv120-cli" >&2
  exit 1
fi
echo "windows transfers: pqv120-cli.exe transfers byte for byte as pqv120-cli does"
