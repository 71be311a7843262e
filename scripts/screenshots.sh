#!/usr/bin/env bash
# Takes the pictures in docs/: the window with the demo's instrument, and every
# box and dialog the program shows, each with its title bar. Runs the demo on a
# virtual display with a window manager and drives the program by its keys, as
# a user would. Needs what `scripts/ensure-deps.sh --screenshots` installs.
#   scripts/screenshots.sh [OUTPUT_DIR]   (default docs)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs}
mkdir -p "$out"
for tool in Xvfb openbox xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing: scripts/ensure-deps.sh --screenshots" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/pqv120-shots.XXXXXX")
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill -TERM -- "-${pids[i]}" 2>/dev/null || kill -TERM "${pids[i]}" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and says which.
exec {displayfd}> "$work/display"
setsid Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
setsid openbox > "$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

# The demo with an instrument on COM1, in settings of its own; a short line
# delay so that the upload is quick to picture.
export XDG_CONFIG_HOME="$work/config"
export XDG_DATA_HOME="$work/data"  # and a scratch archive of transfers
mkdir -p "$XDG_CONFIG_HOME/Orvantis"
setsid scripts/demo.sh --output-dir "$work/uploads" > "$work/demo.log" 2>&1 &
pids+=($!)

active_name() { xdotool getwindowname "$(xdotool getactivewindow 2>/dev/null)" 2>/dev/null || true; }
# Waits until the window in front has this title.
wait_for() {
  for _ in $(seq 400); do
    [ "$(active_name)" = "$1" ] && { sleep 0.4; return 0; }
    sleep 0.05
  done
  echo "screenshots: no window \"$1\" came (in front: \"$(active_name)\")" >&2
  exit 1
}
shot() { import -frame -window "$(xdotool getactivewindow)" "$out/$1.png"; echo "  $out/$1.png"; }
keys() { xdotool key --delay 120 "$@"; }

main_title="无标题 - 岚曜全站仪传输软件"
notice="TQX全站仪提醒您"
wait_for "$main_title"

# Download from the TQX200/250: the prompt, then the records in the window.
keys alt+c c c Return
wait_for "$notice"
shot notice-prompt
keys Return
sleep 2
wait_for "$main_title"
shot screenshot

# Convert: the unsaved-text question, then the ORTIQ lines, which belong to no file yet.
keys alt+t k
wait_for "$notice"
shot question-unsaved-text
keys Return
wait_for "$main_title"
keys ctrl+s
wait_for "另存为"
shot dialog-save-as
keys Escape
wait_for "$main_title"

# Upload them: the progress in the status bar; closing meanwhile says so first.
keys alt+c y
wait_for "$notice"
keys Return
wait_for "$notice"
keys Return
sleep 3
wait_for "$main_title"
shot screenshot-upload
keys alt+f x
wait_for "$notice"
shot question-transfer-running
keys Escape
wait_for "$main_title"
wait_for "$notice"  # 通讯结束, once the upload is done
shot notice-done
keys Return
wait_for "$main_title"

# A conversion that fails on the echoed records.
keys alt+t c
wait_for "$notice"
shot notice-convert-failed
keys Return
wait_for "$main_title"

# The communication settings, their check, the port mapping.
keys alt+c t
wait_for "通讯参数设置"
shot dialog-comm-settings
keys a b c Return
wait_for "PQV120"
shot message-settings-check
keys Return
wait_for "通讯参数设置"
keys Escape
wait_for "$main_title"
keys alt+c m
wait_for "串口映射"
shot dialog-port-mapping
keys Escape
wait_for "$main_title"

# About, and the framework's dialogs.
keys alt+h a
wait_for "关于 岚曜全站仪传输软件"
shot dialog-about
keys Escape
wait_for "$main_title"
keys ctrl+o
wait_for "PQV120"
shot question-save-changes
keys n
wait_for "打开"
shot dialog-open
keys Escape
wait_for "$main_title"
keys alt+f v
sleep 1.5
shot dialog-print-preview
keys Escape
wait_for "$main_title"
keys alt+f r
sleep 1
shot dialog-page-setup
keys Escape
wait_for "$main_title"
keys ctrl+p
sleep 1
shot dialog-print
keys Escape
wait_for "$main_title"

# The points: the plan of the angle-data example, with the rays of its
# stations and the names as labels, then the export and import dialogs.
keys ctrl+o
wait_for "PQV120"
keys n
wait_for "打开"
xdotool type --delay 20 "$PWD/examples/tqx250-angles.download.txt"
keys Return
main_title="tqx250-angles.download.txt - 岚曜全站仪传输软件"
wait_for "$main_title"
xdotool windowsize "$(xdotool getactivewindow)" 1010 720
keys alt+v p
sleep 1.5
shot screenshot-plan
keys alt+f e
wait_for "导出点位"
shot dialog-export-points
keys Escape
wait_for "$main_title"
keys alt+f i
wait_for "导入点位"
shot dialog-import-points
keys Escape
wait_for "$main_title"

# The plan's tools on the ORTIQ example with a point typed twice (a finding):
# the grid, the findings list, and a measurement between two points found on
# the screen by the colour of their code (the first code's, 导线点: K1, the
# southernmost point, and K3, the next one south apart from it).
keys ctrl+o
wait_for "打开"
xdotool type --delay 20 "$PWD/examples/ortiq-coordinates.txt"
keys Return
main_title="ortiq-coordinates.txt - 岚曜全站仪传输软件"
wait_for "$main_title"
keys ctrl+End
xdotool type --delay 20 "P5,,4947.217,3574.326,48.911"
keys Return
sleep 1.5
keys alt+g alt+m
sleep 0.5
import -window root "$work/root.png"
read -r k1_x k1_y k3_x k3_y < <(convert "$work/root.png" txt:- | awk -F'[,:]' '
  tolower($0) ~ /#1f77b4/ { x = $1 + 0; y = $2 + 0; n++; xs[n] = x; ys[n] = y
                            if (y > best_y) { best_y = y; best_x = x } }
  END { for (i = 1; i <= n; i++) if ((xs[i] - best_x > 20 || best_x - xs[i] > 20) && ys[i] > other_y) {
          other_y = ys[i]; other_x = xs[i] }
        print best_x, best_y - 2, other_x, other_y - 2 }')
xdotool mousemove "$k1_x" "$k1_y" click 1
sleep 0.3
xdotool mousemove "$k3_x" "$k3_y" click 1
sleep 0.8
shot screenshot-plan-tools
keys alt+m

# The text's menu of the right button, and 查看 › 传输记录 with the demo's transfers.
xdotool mousemove 150 300 click 3
sleep 0.8
import -window root "$out/menu-text.png"
echo "  $out/menu-text.png"
keys Escape
keys alt+v r
wait_for "传输记录"
sleep 0.5
shot dialog-transfer-log
keys Escape
wait_for "$main_title"

# 转换 › 坐标变换: the ORTIQ example (a grid of the site's own) against the
# control points of the job's grid, K4 left out (the table comes after the
# tolerance in the focus order), then applied: the plan shows the text's
# points in the job's grid, with the common points and their residual
# arrows. The dialog, still open and holding its fit, is unmapped for the
# picture.
keys ctrl+o
wait_for "PQV120"  # the changed file: not saved
keys n
wait_for "打开"
xdotool type --delay 20 "$PWD/examples/ortiq-coordinates.txt"
keys Return
main_title="ortiq-coordinates.txt - 岚曜全站仪传输软件"
wait_for "$main_title"
main=$(xdotool getactivewindow)
keys alt+t r
wait_for "坐标变换"
keys alt+w alt+g
xdotool type --delay 20 "$PWD/examples/job-control.txt"
keys alt+c alt+t Tab ctrl+End Home space alt+a
sleep 1
dialog=$(xdotool getactivewindow)
xdotool windowunmap "$dialog"
main_title="无标题 - 岚曜全站仪传输软件"
xdotool windowactivate "$main"
wait_for "$main_title"
sleep 1
shot screenshot-plan-residuals
xdotool windowmap "$dialog"
wait_for "坐标变换"
keys Escape
wait_for "$main_title"

keys alt+f x  # the new text: not saved
wait_for "PQV120"
keys n
sleep 1
echo "screenshots: done"
