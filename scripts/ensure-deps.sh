#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when any is missing.
# As root it runs apt-get itself; otherwise it prints the one command to run.
#   --screenshots   also what scripts/screenshots.sh needs: a window manager and
#                   imagemagick
#   --windows       also the Windows cross build: mingw-w64, wine, nsis, and what
#                   fetching and building the sources of Qt, SQLite, PROJ and GDAL needs
# Options can be combined.
set -euo pipefail

# qt6-translations-l10n and fonts-freefont-ttf are built into the desktop program:
# Qt's Chinese texts, and a font with the control pictures. libx11-dev: the lock keys on X11.
# libsqlite3-dev: the archive of transfers; libssl-dev: its SHA-256 (libcrypto).
packages=(cmake g++ make pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev libx11-dev libgdal-dev gdal-bin libexpat1-dev locales
          libsqlite3-dev libssl-dev
          # the serial ports from udev's database; its simulated device tree in the tests
          libudev-dev umockdev libumockdev-dev
          libdxflib-dev
          # transform/: least squares (Eigen); the tests run PROJ's cct and cs2cs
          libeigen3-dev proj-bin
          # ezdxf: src/export/testing/dxf/make_fixtures.py writes the drawings of other programs
          python3-ezdxf
          qt6-translations-l10n fonts-freefont-ttf
          desktop-file-utils appstream lintian dpkg-dev ccache
          # the plan's tests: its PDF read back (poppler-utils) with its Chinese title in
          # a Chinese font, the mouse in an X server
          poppler-utils xvfb xauth xdotool fonts-wqy-microhei
          # the completion is tested with and without it
          bash-completion
          # clang with its sanitizer and libFuzzer runtimes and llvm-symbolizer: fuzz/
          clang libclang-rt-dev llvm)
for option in "$@"; do
  case "$option" in
    --screenshots) packages+=(openbox imagemagick) ;;
    --windows)
      packages+=(gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix wine wine64 fonts-wine nsis
                 xz-utils perl ninja-build unzip sqlite3 tcl)
      ;;
    *) echo "ensure-deps.sh: unknown option $option" >&2; exit 2 ;;
  esac
done

# The system's error texts in Chinese (glibc's zh_CN messages) need the
# zh_CN.UTF-8 locale generated; without it they stay English, and the tests
# expect English. Run once the packages (locales among them) are in.
enable_chinese_locale() {
  if [ -r /etc/locale.gen ] && ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
    if [ "$(id -u)" -eq 0 ] && command -v locale-gen > /dev/null; then
      sed -i 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
      locale-gen > /dev/null
    else
      echo "For the system's error texts in Chinese: enable zh_CN.UTF-8 in /etc/locale.gen, then run locale-gen" >&2
    fi
  fi
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && { enable_chinese_locale; exit 0; }

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  # No sudo assumed (a minimal Debian has none): the command to run as root.
  echo "Some packages are missing. As root, install them with:" >&2
  echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
enable_chinese_locale
