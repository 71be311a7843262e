#!/usr/bin/env bash
# Checks what the build installs:
#   install-test.sh prefix BUILD    cmake --install into a scratch prefix: the files that
#                                   land, the desktop entry, the metainfo, the completion
#   install-test.sh package BUILD   the Debian package: lintian, then install, run and
#                                   remove it in a scratch root of its own
set -euo pipefail
what=$1
build=$(cd "$2" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The conversion that every installed copy must do exactly as the build does.
check_conversion() {
  local cli=$1 examples=$2
  "$cli" convert tqx250 "$examples/tqx250-coordinates.download.txt" > "$scratch/ortiq.txt" ||
    fail "$cli convert failed"
  cmp -s "$scratch/ortiq.txt" "$examples/ortiq-coordinates.txt" ||
    fail "$cli convert tqx250 differs from examples/ortiq-coordinates.txt"
  # Export runs in pqv120-gis beside pqv120-cli.
  "$cli" export csv "$examples/ortiq-coordinates.txt" -o "$scratch/site.csv" > /dev/null 2>&1 &&
    [ -s "$scratch/site.csv" ] || fail "$cli export (pqv120-gis) failed"
}

# The completion run as bash runs it on Tab, in a shell without the
# bash-completion package and, where it is installed, with it; it asks the
# pqv120-cli of bin for the commands and kinds.
check_completion() {
  local completion=$1 bin=$2 helpers=/usr/share/bash-completion/bash_completion
  mkdir -p "$scratch/files/jobs" && touch "$scratch/files/site.txt"
  local setup
  for setup in "" "$helpers"; do
    [ -z "$setup" ] || [ -r "$setup" ] || continue
    local got
    got=$(cd "$scratch/files" && env -i PATH="$bin:$PATH" bash --norc --noprofile -c '
      [ -z "$1" ] || source "$1"
      source "$2"
      complete_words() {
        COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
        COMPREPLY=(); _pqv120_cli; echo "${COMPREPLY[*]}"
      }
      complete_words pqv120-cli con
      complete_words pqv120-cli upload tq
      complete_words pqv120-cli download --mode ""
      complete_words pqv120-cli points --from an
      complete_words pqv120-cli "" | tr " " "\n" | grep -v "^--" | tr "\n" " "; echo
      complete_words pqv120-cli download --baud 96
      complete_words pqv120-cli points si
      complete_words pqv120-cli ports --w
      complete_words pqv120-cli line-check --se
      complete_words pqv120-cli transform f
      complete_words pqv120-cli transform apply --from E
      complete_words pqv120-cli points --from tq
    ' completion "$setup" "$completion" 2>&1) || fail "completion failed ${setup:+with $setup}: $got"
    local expected="convert
$("$bin/pqv120-cli" --list upload-kinds | grep '^tq' | paste -sd ' ')
$("$bin/pqv120-cli" --list modes | paste -sd ' ')
angles
$("$bin/pqv120-cli" --help | sed -n 's/^  \([a-z][a-z-]*\)\( .*\)\{0,1\}$/\1/p' | paste -sd ' ') "
    expected+=$'
9600
site.txt
--watch
--seconds
fit
EPSG:
tqx100 tqx250'
    [ "$got" = "$expected" ] || fail "completion ${setup:+with $setup }gave: $got"
  done
}

check_prefix() {
  local prefix=$scratch/prefix
  cmake --install "$build" --prefix "$prefix" > /dev/null
  local expected=(
    bin/pqv120 bin/pqv120-cli bin/pqv120-gis bin/pqv120-sim
    share/applications/com.orvantis.pqv120.desktop
    share/metainfo/com.orvantis.pqv120.metainfo.xml
    share/icons/hicolor/scalable/apps/pqv120.svg
    share/bash-completion/completions/pqv120-cli
    share/man/man1/pqv120.1.gz share/man/man1/pqv120-cli.1.gz share/man/man1/pqv120-sim.1.gz
    share/man/zh_CN/man1/pqv120.1.gz share/man/zh_CN/man1/pqv120-cli.1.gz
    share/doc/pqv120/LICENSE share/doc/pqv120/copyright
    share/doc/pqv120/examples/ortiq-coordinates.txt share/doc/pqv120/code-table.csv
  )
  for size in 16 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/pqv120.png"); done
  for file in "${expected[@]}"; do [ -e "$prefix/$file" ] || fail "not installed: $file"; done
  # Nothing but these folders under the prefix.
  local top
  top=$(cd "$prefix" && ls | tr '\n' ' ')
  [ "$top" = "bin share " ] || fail "unexpected folders under the prefix: $top"

  for program in pqv120 pqv120-cli pqv120-gis pqv120-sim; do
    "$prefix/bin/$program" --version | grep -q "^$program [0-9]" || fail "$program --version"
  done
  check_conversion "$prefix/bin/pqv120-cli" "$prefix/share/doc/pqv120/examples"

  desktop-file-validate "$prefix/share/applications/com.orvantis.pqv120.desktop" ||
    fail "desktop entry"
  appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/com.orvantis.pqv120.metainfo.xml" ||
    fail "metainfo"

  # The completion offers every command that --help lists and the kinds of the
  # table, as pqv120-cli lists them.
  local completion=$prefix/share/bash-completion/completions/pqv120-cli
  bash -n "$completion" || fail "completion syntax"
  check_completion "$completion" "$prefix/bin"
  # The manual page is the programs' help: every command is in it.
  zcat "$prefix/share/man/man1/pqv120-cli.1.gz" | grep -q '^\.SS ports$' || fail "manual page"
  # In English and in Chinese, whatever the locale of the build.
  zcat "$prefix/share/man/man1/pqv120-cli.1.gz" | grep -q '^Usage: pqv120-cli COMMAND' \
    || fail "the English manual page is not the English help"
  zcat "$prefix/share/man/zh_CN/man1/pqv120-cli.1.gz" | grep -q '^用法: pqv120-cli 命令' \
    || fail "the Chinese manual page is not the Chinese help"
  zcat "$prefix/share/man/zh_CN/man1/pqv120-cli.1.gz" | grep -q '^\.SS ports$' || fail "Chinese manual page"
  echo "installed into a prefix: ${#expected[@]} files checked"
}

# The package goes into a scratch root with a package database of its own
# (dpkg --root): never into this machine's, which the user's own install is.
check_package() {
  (cd "$build" && cpack -G DEB -B "$scratch/cpack" > "$scratch/cpack.log") ||
    { cat "$scratch/cpack.log"; fail "cpack"; }
  local deb
  deb=$(ls "$scratch"/cpack/pqv120_*.deb)
  # lintian's errors fail the test; its warnings are known (national-encoding:
  # the examples are GBK text, as instruments and the window hold them). Its own
  # scratch files go into ours.
  TMPDIR=$scratch lintian --no-tag-display-limit "$deb" 2>/dev/null > "$scratch/lintian.txt" || true
  [ "$(dpkg-deb -f "$deb" Recommends)" = bash-completion ] || fail "the package does not recommend bash-completion"
  if grep -q '^E:' "$scratch/lintian.txt"; then cat "$scratch/lintian.txt"; fail "lintian errors"; fi

  local root=$scratch/root
  local dpkg_root=(dpkg --root="$root" --admindir="$root/var/lib/dpkg" --log=/dev/null
                   --force-not-root --force-depends --force-script-chrootless)
  mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
  touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
  "${dpkg_root[@]}" -i "$deb" > "$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg -i"; }
  dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' pqv120 | grep -q 'install ok installed' ||
    fail "the scratch root's database does not hold pqv120"
  for program in pqv120 pqv120-cli pqv120-gis pqv120-sim; do
    [ -x "$root/usr/bin/$program" ] || fail "$program is not in /usr/bin"
  done
  "$root/usr/bin/pqv120-cli" --version | grep -q '^pqv120-cli [0-9]' || fail "installed pqv120-cli --version"
  check_conversion "$root/usr/bin/pqv120-cli" "$root/usr/share/doc/pqv120/examples"
  "${dpkg_root[@]}" -r pqv120 > "$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg -r"; }
  [ ! -e "$root/usr/bin/pqv120-cli" ] && [ ! -e "$root/usr/share/doc/pqv120" ] || fail "files left after removal"
  echo "package $(basename "$deb"): lintian without errors, installed into a scratch root, ran, removed"
}

case $what in
  prefix) check_prefix ;;
  package) check_package ;;
  *) fail "usage: install-test.sh prefix|package BUILD" ;;
esac
