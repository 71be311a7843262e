#!/usr/bin/env bash
# Tries the program without an instrument: pqv120-sim plays one on a
# pseudo-terminal for as long as the program runs, and COM1 opens it.
#
#   scripts/demo.sh [SERVE OPTIONS] [-- COMMAND [ARG...]]
#
# The instrument holds examples/tqx250-coordinates.download.txt for a
# TQX200/250 download and takes whatever is uploaded; options of
# `pqv120-sim serve` given here replace those, for instance
#   --mode 1 --as-received --download examples/tqx100-coordinates.download.txt
# COMMAND runs in place of the desktop program (pqv120-cli, say), with the
# same COM1. The program starts from the default communication settings, in
# a settings folder of its own that goes at the end; the user's own settings
# stay untouched. The records of upload N are kept in
# build/demo-uploads/upload-N.txt (--output-dir DIR to keep them elsewhere),
# and the demo's transfers in an archive of its own that stays after it, in
# build/demo-data (XDG_DATA_HOME=build/demo-data build/pqv120-cli archive list).
# The built tools are taken from PQV120_BIN (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${PQV120_BIN:-build}

serve_options=(--mode 2 --download examples/tqx250-coordinates.download.txt
               --output-dir "$bin/demo-uploads")
command=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then
    shift
    command=("$@")
    break
  fi
  serve_options+=("$1")
  shift
done
desktop=
if [ ${#command[@]} -eq 0 ]; then
  command=("$bin/pqv120")
  desktop=yes
fi

if [ -n "$desktop" ] && [ ! -x "$bin/pqv120" ]; then
  echo "pqv120 demo: $bin/pqv120 has not been built (it needs Qt 6); try the command line instead:" >&2
  echo "  scripts/demo.sh -- $bin/pqv120-cli download --mode 2" >&2
  exit 1
fi
if [ -n "$desktop" ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<EOF
pqv120 demo: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set).
  Run it in a terminal of a desktop session, or over ssh -X.
  Without a screen, a virtual display runs it all the same (you see nothing, but
  can take a screenshot):
    xvfb-run -a ./run.sh --demo
  QT_QPA_PLATFORM=offscreen ./run.sh --demo runs it without any display.
  Or try the same transfers with pqv120-cli:
    scripts/demo.sh -- $bin/pqv120-cli download --mode 2
EOF
  exit 2
fi

demo_dir=$(mktemp -d "${TMPDIR:-/tmp}/pqv120-demo.XXXXXX")
sim_pid=
report_pid=
cleanup() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  if [ -n "$report_pid" ]; then
    exec {report}>&-
    wait "$report_pid" 2>/dev/null || true
  fi
  rm -rf "$demo_dir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

link="$demo_dir/com1"
# What the simulator reports, marked as the instrument's.
exec {report}> >(sed -u 's/^/instrument: /')
report_pid=$!
"$bin/pqv120-sim" serve "${serve_options[@]}" --link "$link" >&"$report" &
sim_pid=$!
for _ in $(seq 100); do
  [ -L "$link" ] && break
  if ! kill -0 "$sim_pid" 2>/dev/null; then
    echo "pqv120 demo: the instrument simulator did not start" >&2
    exit 1
  fi
  sleep 0.05
done
if [ ! -L "$link" ]; then
  echo "pqv120 demo: the instrument simulator did not make its link $link" >&2
  exit 1
fi

if [ -n "$desktop" ]; then
  download=
  mode=
  for ((i = 0; i + 1 < ${#serve_options[@]}; i++)); do
    [ "${serve_options[i]}" = "--download" ] && download=${serve_options[i + 1]}
    [ "${serve_options[i]}" = "--mode" ] && mode=${serve_options[i + 1]}  # the last one counts
  done
  echo "pqv120 demo: a simulated instrument is on COM1${download:+, holding $download}." >&2
  case "$mode" in
    1) cat >&2 <<EOF
  Download: 通讯 › 下传TQX100数据, then OK to the prompt; the points arrive in the window.
  Convert:  转换 › ORTIQ坐标(TQX100), Yes to the question.
  Upload:   通讯 › 上传TQX100坐标, Yes, then OK; one record goes out every 800 ms.
EOF
      ;;
    3) cat >&2 <<EOF
  A PQV900: no menu item downloads from it or converts its data (the commands exist
  without one). Upload: 通讯 › 上传定线数据 sends the window's lines in its mode.
EOF
      ;;
    *) cat >&2 <<EOF
  Download: 通讯 › 下传TQX200/250数据, then OK to the prompt; the points arrive in the window.
  Convert:  转换 › ORTIQ坐标(TQX200/250), Yes to the question.
  Upload:   通讯 › 上传TQX200/250坐标, Yes, then OK; one record goes out every 800 ms.
EOF
      ;;
  esac
  echo '  What the instrument saw of each transfer is reported here ("instrument: ...").' >&2
fi

mkdir -p "$demo_dir/config"
status=0
XDG_CONFIG_HOME="$demo_dir/config" XDG_DATA_HOME="$bin/demo-data" PQV120_COM1="$link" "${command[@]}" || status=$?
exit "$status"
