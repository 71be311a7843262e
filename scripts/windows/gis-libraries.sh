# GDAL, PROJ and SQLite for Windows, and Qt's SVG module: sourced by scripts/windows/build.sh,
# whose cache, jobs, toolchain, stamp_of, ensure_deb_src and Qt prefix it uses.
#
# GDAL, PROJ, SQLite and expat are built static from Debian's source packages into
# $gis_prefix, once, with just what the exports use: the DXF, CSV, GeoJSON, KML,
# GeoPackage and Shapefile drivers (expat lets GDAL read KML back), GDAL's internal
# zlib, json-c, libtiff and libgeotiff, PROJ without network, curl or TIFF grids.
# SQLite's amalgamation and PROJ's proj.db are made with the host's tclsh and sqlite3.
# Qt SVG (the plan saved as SVG) is built from Debian's qt6-svg into the Qt prefix.
# dxflib (the DXF export) is built from Debian's source into $gis_prefix, with a
# stamp of its own: a new dxflib does not build GDAL again.

gis_prefix=$cache/gis-mingw64
gis_sources=$cache/gis-sources
gis_packages=(sqlite3 proj expat gdal)
gis_options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF
  # PROJ
  -DENABLE_TIFF=OFF -DENABLE_CURL=OFF -DBUILD_APPS=OFF -DBUILD_PROJSYNC=OFF
  # expat, with its DTD support as Debian builds it (see build_expat)
  -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF
  -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF
  -DEXPAT_DTD=ON
  # GDAL: nothing found by chance, nothing optional but the drivers named
  -DGDAL_USE_EXTERNAL_LIBS=OFF -DGDAL_USE_SQLITE3=ON -DGDAL_USE_EXPAT=ON
  -DGDAL_USE_ZLIB_INTERNAL=ON -DGDAL_USE_JSONC_INTERNAL=ON
  -DGDAL_USE_TIFF_INTERNAL=ON -DGDAL_USE_GEOTIFF_INTERNAL=ON -DGDAL_USE_SHAPELIB_INTERNAL=ON
  -DGDAL_USE_JPEG_INTERNAL=OFF -DGDAL_USE_JPEG12_INTERNAL=OFF -DGDAL_USE_PNG_INTERNAL=OFF
  -DGDAL_USE_GIF_INTERNAL=OFF -DGDAL_USE_LERC_INTERNAL=OFF -DGDAL_USE_QHULL_INTERNAL=OFF
  -DGDAL_USE_OPENCAD_INTERNAL=OFF
  -DGDAL_BUILD_OPTIONAL_DRIVERS=OFF -DOGR_BUILD_OPTIONAL_DRIVERS=OFF
  -DOGR_ENABLE_DRIVER_DXF=ON -DOGR_ENABLE_DRIVER_CSV=ON -DOGR_ENABLE_DRIVER_GEOJSON=ON
  -DOGR_ENABLE_DRIVER_KML=ON -DOGR_ENABLE_DRIVER_SHAPE=ON
  -DOGR_ENABLE_DRIVER_SQLITE=ON -DOGR_ENABLE_DRIVER_GPKG=ON  # GeoPackage is built on SQLite's
  -DBUILD_PYTHON_BINDINGS=OFF -DBUILD_JAVA_BINDINGS=OFF -DBUILD_CSHARP_BINDINGS=OFF
)
sqlite_flags=(-O2 -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_RTREE=1 -DSQLITE_ENABLE_COLUMN_METADATA=1
              -DSQLITE_OMIT_LOAD_EXTENSION=1)

# The source version of a package: Debian's newest known to apt (after ensure_deb_src).
source_version() { apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -1; }

# Unpacks PACKAGE's source (Debian's newest, as source_version names it) into
# $gis_sources and prints its folder; a folder of another version is unpacked anew.
# A mirror that lacks the newest version (a security update) gets the release's.
fetch_source() {
  local package=$1 version folder
  version=$(source_version "$package")
  folder=$(find "$gis_sources" -maxdepth 1 -type d -name "$package-[0-9]*" 2>/dev/null | head -1)
  if [ -n "$folder" ] && [ "$(cat "$folder/.pqv120-unpacked" 2>/dev/null)" = "$version" ]; then
    echo "$folder"; return
  fi
  rm -rf "${gis_sources:?}/$package"-[0-9]* && mkdir -p "$gis_sources"
  local codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  (cd "$gis_sources" && { apt-get source -qq "$package=$version" >/dev/null 2>&1 \
    || apt-get source -qq "$package/$codename" >/dev/null 2>&1; }) \
    || { rm -f "$gis_sources"/*.tar.* "$gis_sources"/*.dsc; rmdir "$gis_sources" 2>/dev/null
         echo "Could not fetch Debian's source of $package $version (apt-get source $package)." >&2; return 1; }
  rm -f "$gis_sources"/*.tar.* "$gis_sources"/*.dsc
  folder=$(find "$gis_sources" -maxdepth 1 -type d -name "$package-[0-9]*" | head -1)
  echo "$version" >"$folder/.pqv120-unpacked"
  echo "$folder"
}

# Stops the build of one library with what a user needs to report it: the package,
# its version, the first error line of its log and where the whole log is.
library_failed() {
  local package=$1 log=$2 line
  line=$(grep -m1 -E '(^|[^a-z])([Ee]rror|undefined reference)' "$log" || tail -1 "$log")
  echo "Building $package $(source_version "$package") for Windows failed:" >&2
  echo "  $line" >&2
  echo "  (the whole log: $log)" >&2
  return 1
}

# Configures, builds and installs one CMake project into $gis_prefix, finding only
# what is there already: pkg-config looks in the cross prefix alone.
gis_cmake() {
  local name=$1 source_dir=$2; shift 2
  local build_dir=$cache/gis-build/$name
  rm -rf "$build_dir"
  PKG_CONFIG_LIBDIR=$gis_prefix/lib/pkgconfig PKG_CONFIG_PATH= \
    cmake -S "$source_dir" -B "$build_dir" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$gis_prefix" \
      -DCMAKE_PREFIX_PATH="$gis_prefix" -DCMAKE_FIND_ROOT_PATH="$gis_prefix" \
      "${gis_options[@]}" "$@" >"$cache/gis-$name-configure.log" 2>&1 \
    || { library_failed "$name" "$cache/gis-$name-configure.log"; return 1; }
  cmake --build "$build_dir" -j "$jobs" >"$cache/gis-$name-build.log" 2>&1 \
    || { library_failed "$name" "$cache/gis-$name-build.log"; return 1; }
  cmake --install "$build_dir" >/dev/null
  rm -rf "$build_dir"
}

# expat as Debian configures it: with DTD support, and with XML_DTD and XML_GE
# defined to 1 as its autoconf build defines them (its security patches test
# `#if XML_DTD == 1`, which CMake's bare `#define XML_DTD` cannot pass).
expat_options=(-DCMAKE_C_FLAGS=-DXML_GE=1)
build_expat() {
  local source_dir=$1
  sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$source_dir/expat/expat_config.h.cmake"
  gis_cmake expat "$source_dir/expat" "${expat_options[@]}"
}

build_sqlite() {
  local source_dir build_dir=$cache/gis-build/sqlite3
  source_dir=$(fetch_source sqlite3) || return 1
  rm -rf "$build_dir" && mkdir -p "$build_dir" "$gis_prefix/include" "$gis_prefix/lib"
  # The amalgamation is made by the host; only sqlite3.c is compiled for Windows.
  # (Each step is checked: called as `build_sqlite || exit 1`, set -e is off in here.)
  local log=$cache/gis-sqlite3-build.log
  (cd "$build_dir" && "$source_dir/configure" --disable-tcl && make -s sqlite3.c) >"$log" 2>&1 \
    && x86_64-w64-mingw32-gcc-posix "${sqlite_flags[@]}" -c "$build_dir/sqlite3.c" -o "$build_dir/sqlite3.o" \
         >>"$log" 2>&1 \
    && x86_64-w64-mingw32-ar rcs "$gis_prefix/lib/libsqlite3.a" "$build_dir/sqlite3.o" \
    && cp "$build_dir/sqlite3.h" "$build_dir/sqlite3ext.h" "$gis_prefix/include/" \
    || { library_failed sqlite3 "$log"; return 1; }
  mkdir -p "$gis_prefix/share/licences"
  cp "$source_dir/LICENSE.md" "$gis_prefix/share/licences/sqlite.txt"
  rm -rf "$build_dir"
}

build_gis_libraries() {
  local package versions=()
  ensure_deb_src
  refresh_package_lists
  for package in "${gis_packages[@]}"; do versions+=("$package=$(source_version "$package")"); done
  local gis_stamp
  gis_stamp=$(stamp_of "${versions[@]}" "$toolchain_options" "${gis_options[@]}" "${sqlite_flags[@]}" \
                       "${expat_options[@]}" "XML_DTD=1")
  if [ "$(cat "$gis_prefix/pqv120-build.stamp" 2>/dev/null)" = "$gis_stamp" ]; then return; fi
  echo "Building SQLite, PROJ and GDAL for Windows into $gis_prefix (once; takes a while)"
  command -v sqlite3 >/dev/null && command -v tclsh >/dev/null \
    || { echo "Building PROJ and SQLite needs the host's sqlite3 and tclsh." >&2; exit 1; }
  local started=$SECONDS proj_dir expat_dir gdal_dir
  rm -rf "$gis_prefix" && mkdir -p "$gis_prefix"
  build_sqlite || exit 1
  local sqlite=(-DSQLite3_INCLUDE_DIR="$gis_prefix/include" -DSQLite3_LIBRARY="$gis_prefix/lib/libsqlite3.a")
  proj_dir=$(fetch_source proj) || exit 1
  gis_cmake proj "$proj_dir" "${sqlite[@]}" -DEXE_SQLITE3="$(command -v sqlite3)" || exit 1
  expat_dir=$(fetch_source expat) || exit 1
  build_expat "$expat_dir" || exit 1
  gdal_dir=$(fetch_source gdal) || exit 1
  gis_cmake gdal "$gdal_dir" "${sqlite[@]}" || exit 1
  # Their licences, shipped with the programs they are linked into.
  mkdir -p "$gis_prefix/share/licences"
  cp "$gdal_dir/LICENSE.TXT" "$gis_prefix/share/licences/gdal.txt"
  cp "$proj_dir/COPYING" "$gis_prefix/share/licences/proj.txt"
  cp "$expat_dir/expat/COPYING" "$gis_prefix/share/licences/expat.txt"
  rm -rf "$cache/gis-build" "$gis_sources"
  echo "$gis_stamp" >"$gis_prefix/pqv120-build.stamp"
  echo "SQLite, PROJ and GDAL for Windows built in $((SECONDS - started)) s"
}

# Qt SVG (where the mirror has its source) goes into the Qt prefix, beside the modules it builds on; a Qt built anew
# (another stamp) takes it away with the rest, and this builds it again.
build_qt_svg() {
  local qt_svg_stamp
  ensure_deb_src
  qt_svg_stamp=$(stamp_of "$(source_version qt6-svg)" "$qt_stamp")
  if [ "$(cat "$qt_prefix/pqv120-svg.stamp" 2>/dev/null)" = "$qt_svg_stamp" ]; then return; fi
  echo "Building Qt SVG for Windows into $qt_prefix"
  local source_dir build_dir=$cache/qt6-svg-build started=$SECONDS
  # Without it the Windows program saves its plan as PNG and PDF only, and says so.
  source_dir=$(fetch_source qt6-svg) \
    || { echo "warning: no source of qt6-svg here: pqv120.exe is built without SVG saving of the plan." >&2
         return 0; }
  rm -rf "$build_dir"
  cmake -S "$source_dir" -B "$build_dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
    -DCMAKE_PREFIX_PATH="$qt_prefix" -DCMAKE_FIND_ROOT_PATH="$qt_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF >"$cache/qt6-svg-configure.log" 2>&1 \
    || { tail -40 "$cache/qt6-svg-configure.log"; exit 1; }
  cmake --build "$build_dir" -j "$jobs" >"$cache/qt6-svg-build.log" 2>&1 \
    || { tail -40 "$cache/qt6-svg-build.log"; exit 1; }
  cmake --install "$build_dir" >/dev/null
  rm -rf "$build_dir" "$source_dir"
  echo "$qt_svg_stamp" >"$qt_prefix/pqv120-svg.stamp"
  echo "Qt SVG for Windows built in $((SECONDS - started)) s"
}

# dxflib: two source files, compiled into a static library beside GDAL.
build_dxflib() {
  local dxflib_stamp source_dir build_dir=$cache/gis-build/dxflib
  ensure_deb_src
  dxflib_stamp=$(stamp_of "$(source_version dxflib)" "$toolchain_options")
  if [ "$(cat "$gis_prefix/pqv120-dxflib.stamp" 2>/dev/null)" = "$dxflib_stamp" ]; then return; fi
  echo "Building dxflib for Windows into $gis_prefix"
  source_dir=$(fetch_source dxflib) || exit 1
  rm -rf "$build_dir" && mkdir -p "$build_dir" "$gis_prefix/include/dxflib" "$gis_prefix/lib" \
    "$gis_prefix/share/licences"
  local file
  for file in dl_dxf dl_writer_ascii; do
    x86_64-w64-mingw32-g++-posix -O2 -std=gnu++17 -c "$source_dir/src/$file.cpp" \
      -o "$build_dir/$file.o" || exit 1
  done
  rm -f "$gis_prefix/lib/libdxflib.a"
  x86_64-w64-mingw32-ar rcs "$gis_prefix/lib/libdxflib.a" "$build_dir"/*.o || exit 1
  cp "$source_dir"/src/*.h "$gis_prefix/include/dxflib/"
  cp "$source_dir/gpl-2.0greater.txt" "$gis_prefix/share/licences/dxflib.txt"
  rm -rf "$build_dir" "$source_dir"
  rmdir "$cache/gis-build" "$gis_sources" 2>/dev/null || true
  echo "$dxflib_stamp" >"$gis_prefix/pqv120-dxflib.stamp"
}
