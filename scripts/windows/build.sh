#!/usr/bin/env bash
# Builds the Windows programs (pqv120.exe, pqv120-cli.exe and the test programs) into
# build-win/ with the mingw-w64 cross compiler, and packs the installer and the .zip.
#
# Qt for Windows is built once from Debian's own qt6-base source (the same version as the
# host's Qt, whose moc, rcc and uic it uses) into a cache folder outside the tree, and
# reused afterwards; GoogleTest likewise from the sources Debian's googletest ships, and
# GDAL, PROJ, SQLite and Qt SVG from their source packages (scripts/windows/gis-libraries.sh).
#   scripts/windows/build.sh [TARGET...]   only these targets, and no packages
#   scripts/windows/build.sh --cold        everything from a scratch cache, into
#                  build-win-cold/, leaving the user's cache alone: the check of a
#                  change to this build before it lands
#   PQV120_CACHE   the cache folder (default: ${XDG_CACHE_HOME:-~/.cache}/pqv120)
#   PQV120_JOBS    compile jobs (default: one per core)
# What the cache keeps after a build: the installed prefixes, their stamps and the
# licences; the unpacked sources and build folders are removed once a library is in.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
jobs=${PQV120_JOBS:-$(nproc 2>/dev/null || echo 2)}
# (~ rather than $HOME: a shell started with no environment at all knows it too)
cache=${PQV120_CACHE:-${XDG_CACHE_HOME:-~/.cache}/pqv120}
win_build=build-win
if [ "${1:-}" = "--cold" ]; then
  shift
  win_build=build-win-cold
  rm -rf "$win_build"
  cache=$root/$win_build/cache
fi
toolchain=$root/cmake/mingw-w64-x86_64.cmake

scripts/ensure-deps.sh --windows

# Debian's Qt on the host: its version names the source to build, its tools are reused.
qt_deb_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${qt_deb_version%%+*}
qt_version=${qt_version%%-*}
host_cmake_dir=$(dirname "$(dirname "$(dpkg -L qt6-base-dev | grep -m1 '/cmake/Qt6/Qt6Config.cmake$')")")
qt_prefix=$cache/qt6-$qt_version-mingw64
gtest_prefix=$cache/googletest-mingw64

# Only the modules the programs and their tests use; static, no OpenGL (wine and the
# offscreen tests have none), the bundled third-party libraries.
qt_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF
  -DFEATURE_direct2d1_1=OFF -DFEATURE_tabletevent=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF
)
# A finished build leaves this stamp; another version, toolchain file or options build anew.
stamp_of() { printf '%s\n' "$@" | sha256sum | cut -d' ' -f1; }
toolchain_options=$(sha256sum <"$toolchain")
qt_stamp=$(stamp_of "$qt_deb_version" "$toolchain_options" "${qt_options[@]}")
gtest_stamp=$(stamp_of "$(dpkg-query -W -f='${Version}' googletest)" "$toolchain_options")

# apt-get source needs a deb-src entry; one for the same mirror and suites as the
# binary packages is added when none exists.
ensure_deb_src() {
  if apt-get source --print-uris "qt6-base=$qt_deb_version" >/dev/null 2>&1; then return; fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "Qt's source needs a deb-src entry in /etc/apt/sources.list.d (run this as root once)." >&2
    exit 1
  fi
  echo "Adding a deb-src entry for the Debian mirror in /etc/apt/sources.list.d"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      >/etc/apt/sources.list.d/pqv120-deb-src.sources
  else
    grep -hs '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
      >/etc/apt/sources.list.d/pqv120-deb-src.list
  fi
  apt-get update -qq
}

# The package lists are refreshed before the source versions are read, so that a
# source Debian has published since (a security update) changes the stamp and is
# built at once. Once a run is enough.
refresh_package_lists() {
  [ -n "${pqv120_lists_refreshed:-}" ] && return
  pqv120_lists_refreshed=1
  if [ "$(id -u)" -ne 0 ]; then
    echo "note: not root, so Debian's package lists were not refreshed; a newer source may be missed." >&2
  elif ! apt-get update -qq >/dev/null 2>&1; then
    echo "warning: apt-get update failed; the sources are those of the lists already here." >&2
  fi
}

build_qt() {
  if [ "$(cat "$qt_prefix/pqv120-build.stamp" 2>/dev/null)" = "$qt_stamp" ]; then return; fi
  echo "Building Qt $qt_version for Windows into $qt_prefix (once; takes a while)"
  local sources=$cache/sources
  local source_dir=$sources/qt6-base-${qt_deb_version%-*}
  if [ ! -f "$source_dir/.pqv120-unpacked" ]; then
    ensure_deb_src
    rm -rf "$sources" && mkdir -p "$sources"
    (cd "$sources" && apt-get source -qq "qt6-base=$qt_deb_version" >/dev/null)
    touch "$source_dir/.pqv120-unpacked"
  fi
  local build_dir=$cache/qt6-build
  rm -rf "$build_dir"
  local started=$SECONDS
  cmake -S "$source_dir" -B "$build_dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
    "${qt_options[@]}" >"$cache/qt6-configure.log" 2>&1 \
    || { tail -40 "$cache/qt6-configure.log"; exit 1; }
  cmake --build "$build_dir" -j "$jobs" >"$cache/qt6-build.log" 2>&1 \
    || { tail -40 "$cache/qt6-build.log"; exit 1; }
  # A Qt built before stays usable until this one is ready.
  rm -rf "$qt_prefix"
  cmake --install "$build_dir" >/dev/null
  rm -rf "$build_dir" "$sources"
  echo "$qt_stamp" >"$qt_prefix/pqv120-build.stamp"
  echo "Qt for Windows built in $((SECONDS - started)) s"
}

build_googletest() {
  if [ "$(cat "$gtest_prefix/pqv120-build.stamp" 2>/dev/null)" = "$gtest_stamp" ]; then return; fi
  echo "Building GoogleTest for Windows into $gtest_prefix"
  local build_dir=$cache/googletest-build
  rm -rf "$build_dir" "$gtest_prefix"
  cmake -S /usr/src/googletest -B "$build_dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$gtest_prefix" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build_dir" -j "$jobs" >/dev/null
  cmake --install "$build_dir" >/dev/null
  rm -rf "$build_dir"
  echo "$gtest_stamp" >"$gtest_prefix/pqv120-build.stamp"
}

mkdir -p "$cache"
# One build of the libraries at a time: other checkouts on this machine wait here
# for the cache rather than build into it at once.
exec 9>"$cache/.lock"
flock 9
build_qt
build_googletest
# GDAL, PROJ and SQLite for the exports; Qt SVG for the plan.
source scripts/windows/gis-libraries.sh
build_gis_libraries
build_dxflib
build_qt_svg
flock -u 9

# The project itself, against the Qt and GoogleTest above; then the installer and .zip.
# Eigen is header-only: the host's headers of Debian's libeigen3-dev serve the
# cross build as they stand. The toolchain file's flags take effect on a first
# configuration only.
if [ "$(cat "$win_build"/pqv120-toolchain.stamp 2>/dev/null)" != "$toolchain_options" ]; then
  rm -f "$win_build"/CMakeCache.txt
  mkdir -p "$win_build"
  echo "$toolchain_options" >"$win_build"/pqv120-toolchain.stamp
fi
. scripts/compiler-cache.sh
cmake -S . -B "$win_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_PREFIX_PATH="$qt_prefix;$gtest_prefix;$gis_prefix" \
  -DCMAKE_FIND_ROOT_PATH="$qt_prefix;$gtest_prefix;$gis_prefix" \
  -DEigen3_DIR=/usr/share/eigen3/cmake \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$win_build" -j "$jobs" --target "$@"
  exit
fi
cmake --build "$win_build" -j "$jobs"
(cd "$win_build" && cpack | grep -F 'generated.')
