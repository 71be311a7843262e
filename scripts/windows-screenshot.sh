#!/usr/bin/env bash
# docs/screenshot-windows.png: the Windows program under wine (its own desktop, drawn
# as Windows draws it) on a virtual display, with an example download open.
#   scripts/windows-screenshot.sh [OUTPUT.png]   (after scripts/windows-build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
output=$(realpath -m "${1:-docs/screenshot-windows.png}")
scripts/ensure-deps.sh --windows --gui-display
[ -f build-win/pqv120.exe ] || scripts/windows-build.sh pqv120
source scripts/windows-wine-env.sh build-win/wineprefix-screenshot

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
