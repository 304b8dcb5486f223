#!/usr/bin/env bash
# Builds Tabulex for 64-bit Windows on Debian and tests it under Wine. Idempotent.
#
#   scripts/windows.sh            the tools and the Qt for Windows in the cache (see docs/windows.md
#                                 for what is still missing before Tabulex itself is cross-built)
#   scripts/windows.sh --qt       the same, without the closing notes
#
# Qt and the C libraries are built from Debian's own sources (apt-get source) into
# ~/.cache/tabulex-windows (TABULEX_WIN_CACHE), outside the work tree, and reused while Debian's
# Qt version and this script's recipe stay the same.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
ROOT=$PWD
CACHE=${TABULEX_WIN_CACHE:-$HOME/.cache/tabulex-windows}
JOBS=${JOBS:-2}
TRIPLE=x86_64-w64-mingw32
# Bump when the way Qt is configured or patched changes, so the cache is rebuilt.
QT_RECIPE=1

log() { printf '[windows.sh %(%H:%M:%S)T] %s\n' -1 "$*"; }
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo

install_tools() {
  local pkgs=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools wine64 nsis
              libz-mingw-w64-dev googletest
              dpkg-dev xz-utils cmake ninja-build xvfb xauth xdotool imagemagick zip unzip
              qt6-base-dev qt6-svg-dev qt6-charts-dev qt6-translations-l10n qt6-l10n-tools)
  local missing=()
  for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    log "instalando: ${missing[*]}"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
  fi
}

# apt-get source needs a deb-src line for the archive the system already installs from.
add_deb_src() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  local f=/etc/apt/sources.list.d/debian.sources uri suite signed
  if [ -f "$f" ]; then
    uri=$(awk '/^URIs:/ {print $2; exit}' "$f")
    signed=$(awk '/^Signed-By:/ {print $2; exit}' "$f")
  fi
  uri=${uri:-http://deb.debian.org/debian}
  signed=${signed:-/usr/share/keyrings/debian-archive-keyring.gpg}
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  log "añadiendo deb-src de $uri $suite"
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
    "$uri" "$suite" "$signed" | $SUDO tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  $SUDO apt-get update -qq
}

# fetch_source PKG: Debian's upstream tarball of PKG unpacked once under $CACHE/src; prints the
# folder. Debian's own patches are for Linux and are left out.
fetch_source() {
  local pkg=$1 dir=$CACHE/src/$1
  mkdir -p "$dir"
  if [ ! -f "$dir/.unpacked" ]; then
    # Checked step by step: this runs inside $(...), where set -e does not stop it.
    if ! ( cd "$dir" && apt-get source --download-only -qq "$pkg" >&2 ); then
      log "no se pudo descargar el código fuente de $pkg (apt-get source)" >&2
      return 1
    fi
    local orig
    orig=$(ls "$dir"/*.orig.tar.* 2>/dev/null | head -n1)
    if [ -z "$orig" ]; then
      log "apt-get source $pkg no trajo el archivo .orig.tar" >&2
      return 1
    fi
    rm -rf "$dir/tree" && mkdir -p "$dir/tree"
    tar -xf "$orig" -C "$dir/tree" --strip-components=1 || return 1
    touch "$dir/.unpacked"
  fi
  echo "$dir/tree"
}

qt_version() { dpkg-query -W -f='${Version}' qt6-base-dev | sed 's/+.*//; s/-.*//'; }

QT_PREFIX=""
build_qt() {
  local ver; ver=$(qt_version)
  QT_PREFIX=$CACHE/qt-$ver
  local stamp="$QT_PREFIX/.tabulex-built"
  local want="qt $ver recipe $QT_RECIPE"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
    log "Qt $ver para Windows ya está en $QT_PREFIX"
    return
  fi
  log "construyendo Qt $ver para Windows en $QT_PREFIX (una sola vez; horas en dos núcleos compartidos; si se interrumpe, se reanuda)"
  mkdir -p "$CACHE"
  # Qt remembers the toolchain file's path; keep a copy beside the build that does not move
  # (and does not change under a build that an interruption left half done).
  [ -f "$CACHE/mingw-w64-x86_64.cmake" ] || cp cmake/mingw-w64-x86_64.cmake "$CACHE/mingw-w64-x86_64.cmake"
  local common=(-G Ninja -DCMAKE_INSTALL_PREFIX="$QT_PREFIX" -DCMAKE_BUILD_TYPE=Release
                -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
                -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF)

  local src; src=$(fetch_source qt6-base)
  # With OpenGL off, 6.4.2's Windows window still compiles its dynamic-GL probe; guard it.
  local win=$src/src/plugins/platforms/windows/qwindowswindow.cpp
  if grep -q '^#if QT_CONFIG(dynamicgl)$' "$win"; then
    sed -i 's/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' "$win"
  fi
  rm -rf "$QT_PREFIX"
  local b=$CACHE/build/qtbase
  if [ ! -f "$b/build.ninja" ]; then
    cmake -S "$src" -B "$b" "${common[@]}" -DCMAKE_TOOLCHAIN_FILE="$CACHE/mingw-w64-x86_64.cmake" \
      -DCMAKE_PREFIX_PATH="$QT_PREFIX" \
      -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF \
      -DFEATURE_tabletevent=OFF -DFEATURE_system_zlib=OFF
  fi
  nice -n 19 cmake --build "$b" -j"$JOBS"
  cmake --install "$b"

  echo "$want" > "$stamp"
  log "Qt $ver para Windows listo"
}

# The C and C++ libraries besides Qt, static, under $CACHE/libs: zlib is Debian's own MinGW build
# (libz-mingw-w64-dev); minizip is built from zlib's source, as Debian builds libminizip;
# googletest from the sources Debian ships in /usr/src/googletest.
LIBS_PREFIX=$CACHE/libs
LIBS_RECIPE=1
build_libs() {
  local stamp=$LIBS_PREFIX/.tabulex-built
  local want="zlib $(dpkg-query -W -f='${Version}' libz-mingw-w64-dev) gtest $(dpkg-query -W -f='${Version}' googletest) recipe $LIBS_RECIPE"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
    return
  fi
  log "construyendo minizip y googletest para Windows en $LIBS_PREFIX"
  rm -rf "$LIBS_PREFIX" && mkdir -p "$LIBS_PREFIX"/{lib/pkgconfig,include/minizip}

  local src obj=$CACHE/build/minizip f
  src=$(fetch_source zlib)/contrib/minizip
  rm -rf "$obj" && mkdir -p "$obj"
  for f in ioapi zip unzip iowin32; do
    nice -n 19 $TRIPLE-gcc-posix -O2 -c "$src/$f.c" -o "$obj/$f.o"
  done
  $TRIPLE-ar rcs "$LIBS_PREFIX/lib/libminizip.a" "$obj"/*.o
  cp "$src"/{ioapi,zip,unzip,iowin32}.h "$LIBS_PREFIX/include/minizip/"
  cat > "$LIBS_PREFIX/lib/pkgconfig/minizip.pc" <<PC
prefix=$LIBS_PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: minizip
Description: zip and unzip on top of zlib (MinGW, static)
Version: 1.1
Libs: -L\${libdir} -lminizip -L/usr/$TRIPLE/lib -l:libz.a
Cflags: -I\${includedir}/minizip -I/usr/$TRIPLE/include
PC

  local b=$CACHE/build/googletest
  rm -rf "$b"
  cmake -S /usr/src/googletest -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$LIBS_PREFIX" -DBUILD_GMOCK=ON >/dev/null
  nice -n 19 cmake --build "$b" -j"$JOBS" >/dev/null
  cmake --install "$b" >/dev/null
  echo "$want" > "$stamp"
}

# package STAGE: dist/Tabulex-VERSION-win64.zip and dist/Tabulex-VERSION-setup.exe from a folder
# that holds Tabulex.exe and everything it needs beside it.
package() {
  local stage=$1 version; version=$(project_version)
  mkdir -p dist
  cp LICENSE "$stage/LICENSE.txt"
  cp packaging/windows/tabulex.ico "$stage/tabulex.ico"
  # Qt's own dialogs in Spanish: the program looks for translations/ beside itself first.
  mkdir -p "$stage/translations"
  cp /usr/share/qt6/translations/qtbase_es.qm "$stage/translations/"
  # The uninstaller removes exactly the staged files and folders, deepest first.
  ( cd "$stage" && {
      find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|'
      find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|'
    } ) > "$stage.files.nsh"
  rm -f "dist/Tabulex-$version-win64.zip"
  ( cd "$(dirname "$stage")" && zip -qr9 "$ROOT/dist/Tabulex-$version-win64.zip" "$(basename "$stage")" )
  makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$ROOT/dist/Tabulex-$version-setup.exe" \
    packaging/windows/tabulex.nsi
  log "dist/Tabulex-$version-win64.zip y dist/Tabulex-$version-setup.exe"
}

project_version() { sed -n 's/^project(Tabulex VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt; }

main() {
  local only_qt=0
  [ "${1:-}" = "--qt" ] && only_qt=1
  install_tools
  add_deb_src
  build_qt
  [ $only_qt -eq 1 ] && return
  build_libs
  scripts/windows-engine.sh
  log "Qt para Windows listo en $QT_PREFIX."
  log "La compilación cruzada de Tabulex todavía no está: necesita pxlib para Windows (docs/windows.md)."
}

# Sourcing the script (tests) defines the functions without running them.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then main "$@"; fi
