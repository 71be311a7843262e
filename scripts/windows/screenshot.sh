#!/usr/bin/env bash
# docs/screenshot-windows.png: the Windows program under wine (its own desktop, drawn
# as Windows draws it) on a virtual display, with an example download open; then
# docs/windows-comm-settings-96dpi.png and -144dpi.png: its 通讯参数 dialog on a display
# of 96 and of 144 dots per inch.
#   scripts/windows/screenshot.sh [OUTPUT.png]   (after scripts/windows/build.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."
output=$(realpath -m "${1:-docs/screenshot-windows.png}")
docs=$(realpath docs)
scripts/ensure-deps.sh --windows
[ -f build-win/pqv120.exe ] || scripts/windows/build.sh pqv120
source scripts/windows/wine-env.sh build-win/wineprefix-screenshot

# The caption buttons are drawn in wine's Marlett, which it looks for there.
cp -n /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
# wine has neither the fixed font Qt asks for nor the Chinese ones a Windows PC has:
# the WenQuanYi fonts stand in for them.
replace_font() {
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$1" /d "$2" /f >/dev/null
}
replace_font "Courier New" "WenQuanYi Micro Hei Mono"
for font in SimSun 宋体 NSimSun 新宋体 "Microsoft YaHei" 微软雅黑; do
  replace_font "$font" "WenQuanYi Micro Hei"
done
wineserver --wait

example='Z:'$(realpath examples/tqx250-coordinates.download.txt | tr / '\\')
# The display's dots per inch, as the Display settings set them.
set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
  wineserver --wait
}

set_dpi 96
xvfb-run -a -s "-screen 0 900x600x24" bash -c '
  wine explorer /desktop=pqv120,900x600 build-win/pqv120.exe "$1" &
  # The caption names the file once the window has opened it; then let it paint.
  for _ in $(seq 1 120); do
    xwininfo -root -tree | grep -q "tqx250-coordinates.download.txt - " && break
    sleep 0.5
  done
  sleep 3
  import -window root "$2"
  wineserver -k' _ "$example" "$output"
echo "wrote $output"

# The dialog alone, opened from the menu by the mouse (the virtual desktop takes no
# keys without a window manager), cut out of the desktop by its frame.
for dpi in 96 144; do
  set_dpi "$dpi"
  shot=$docs/windows-comm-settings-${dpi}dpi.png
  xvfb-run -a -s "-screen 0 1200x800x24" bash -c '
    dpi=$1
    wine explorer /desktop=pqv120,1200x800 build-win/pqv120.exe &
    window=
    for _ in $(seq 1 120); do
      window=$(xwininfo -root -tree | grep "岚曜全站仪传输软件\":" | head -1)
      [ -n "$window" ] && break
      sleep 0.5
    done
    sleep 2
    # Where the window stands; the menu scales with the dots per inch.
    at=$(echo "$window" | grep -o "[0-9]*x[0-9]*+[0-9]*+[0-9]*" | head -1)
    x=$(echo "$at" | cut -d+ -f2)
    y=$(echo "$at" | cut -d+ -f3)
    xdotool mousemove $((x + 128 * dpi / 96)) $((y + 32 * dpi / 96)) click 1   # 通讯
    sleep 1
    xdotool mousemove $((x + 166 * dpi / 96)) $((y + 55 * dpi / 96)) click 1   # 通讯参数
    dialog=
    for _ in $(seq 1 20); do
      dialog=$(xwininfo -root -tree | grep "通讯参数设置\":" | head -1)
      [ -n "$dialog" ] && break
      sleep 0.5
    done
    sleep 2
    frame=$(echo "$dialog" | grep -o "[0-9]*x[0-9]*+[0-9]*+[0-9]*" | head -1)
    import -window root -crop "$frame" +repage "$2"
    wineserver -k' _ "$dpi" "$shot"
  echo "wrote $shot"
done
set_dpi 96
