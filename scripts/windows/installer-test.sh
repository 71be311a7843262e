#!/usr/bin/env bash
# The Windows installer under wine: installs silently, checks what landed (programs,
# examples, licence, GDAL's and PROJ's data, the Start-menu shortcut under the Chinese
# name), runs the installed pqv120-cli.exe (a conversion, and a DXF export compared with
# the Linux build's), uninstalls silently and checks that nothing is left.
#   scripts/windows/installer-test.sh BUILD_WIN LINUX_BUILD   (after scripts/windows/build.sh
#                                                              and scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_win=${1:?usage: $0 BUILD_WIN LINUX_BUILD}
linux_build=${2:?usage: $0 BUILD_WIN LINUX_BUILD}
source scripts/windows/wine-env.sh "$build_win/wineprefix"  # with the UTF-8 locale wine needs

fail() { echo "windows_installer_test: $*" >&2; exit 1; }

installers=("$build_win"/pqv120-*-win64.exe)
[ -f "${installers[0]}" ] || fail "no installer in $build_win (run scripts/windows/build.sh)"
installer=${installers[0]}

target='C:\PQV120-installer-test'
target_unix=$WINEPREFIX/drive_c/PQV120-installer-test
name=岚曜全站仪传输软件
start_menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/$name
rm -rf "$target_unix" "$start_menu"

# /D= must come last and unquoted.
wine "$installer" /S "/D=$target"
wineserver --wait
for file in pqv120.exe pqv120-cli.exe pqv120-gis.exe LICENSE code-table.csv Uninstall.exe \
            examples/tqx250-coordinates.download.txt \
            gdal-data/header.dxf gdal-data/trailer.dxf proj/proj.db; do
  [ -f "$target_unix/$file" ] || fail "not installed: $target_unix/$file"
done
# The Start-menu folder holds the program's shortcut and the uninstaller's, both
# under Chinese names, and nothing else.
shortcuts=$(cd "$start_menu" 2>/dev/null && ls -A | LC_ALL=C sort | tr '\n' '|') \
  || fail "no Start-menu folder $start_menu"
expected=$(printf '%s\n' "$name.lnk" "卸载 $name.lnk" | LC_ALL=C sort | tr '\n' '|')
[ "$shortcuts" = "$expected" ] \
  || fail "the Start-menu folder holds '$shortcuts', not '$expected'"
echo "installed into $target, with the Start-menu shortcuts $name and 卸载 $name"

cli() { wine "$target\\pqv120-cli.exe" "$@"; }
if cli --help | grep -q -- '--version'; then
  cli --version | head -1
else
  cli --help >/dev/null
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cli convert tqx250 "$target\\examples\\tqx250-coordinates.download.txt" >"$scratch/converted.txt"
cmp "$scratch/converted.txt" examples/ortiq-coordinates.txt \
  || fail "the installed pqv120-cli.exe converts the example differently from examples/ortiq-coordinates.txt"
echo "the installed pqv120-cli.exe converts the example byte for byte"

# The installed program writes the drawing (through dxflib) byte for byte as the Linux
# build does, and the host's OGR reads it.
(cd "$target_unix" && cli export dxf examples/tqx250-coordinates.download.txt \
   -o "Z:${scratch//\//\\}\\site.dxf" >/dev/null) \
  || fail "the installed pqv120-cli.exe could not export the example as DXF"
"$linux_build/pqv120-cli" export dxf examples/tqx250-coordinates.download.txt \
  -o "$scratch/linux.dxf" >/dev/null
cmp "$scratch/linux.dxf" "$scratch/site.dxf" \
  || fail "the installed pqv120-cli.exe's site.dxf differs from the Linux build's"
grep -q 'ANSI_936' "$scratch/site.dxf" || fail "site.dxf does not name its code page"
ogrinfo -ro -al -q "$scratch/site.dxf" >"$scratch/site.txt"
grep -q 'Layer (String) = 导线点' "$scratch/site.txt" || fail "site.dxf has no layer 导线点"
echo "the installed pqv120-cli.exe exports the example as DXF:" \
  "$(grep -c $'^INSERT\r$' "$scratch/site.dxf") points, byte for byte as on Linux"

wine "$target\\Uninstall.exe" /S
# The uninstaller runs from a copy of itself and returns at once: wait for it.
wineserver --wait
[ ! -e "$target_unix" ] || fail "the uninstaller left $target_unix: $(ls -A "$target_unix")"
[ ! -e "$start_menu" ] || fail "the uninstaller left the Start-menu folder $start_menu"
echo "uninstalled: $target and the Start-menu folder are gone"
