#!/usr/bin/env bash
# Builds Tabulex for 64-bit Windows on Debian and tests it under Wine. Idempotent.
#
#   scripts/windows.sh            everything: tools, Qt and libraries (cached), the cross-build, the
#                                 tests under Wine, the comparison with the Linux programs, the
#                                 window program on a virtual screen, dist/ zip and installer
#   scripts/windows.sh --qt       only the tools and Qt for Windows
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
QT_RECIPE=3

log() { printf '[windows.sh %(%H:%M:%S)T] %s\n' -1 "$*"; }
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo

install_tools() {
  # The Linux build first (the comparison needs its programs), then what Windows adds.
  scripts/install-deps.sh
  local pkgs=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools wine64 nsis
              libz-mingw-w64-dev googletest binutils-mingw-w64-x86-64
              dpkg-dev xz-utils cmake ninja-build xvfb xauth xdotool openbox imagemagick zip unzip
              qt6-base-dev qt6-translations-l10n qt6-l10n-tools)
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

# Qt for Windows: qtbase only (the program draws its charts and SVG itself). Built once; the build
# folder is kept, so an interrupted build goes on and a missing stamp costs seconds (ninja finds
# nothing to do and the install overwrites the same files). The prefix is never removed here.
QT_PREFIX=""
build_qt() {
  local ver; ver=$(qt_version)
  QT_PREFIX=$CACHE/qt-$ver
  local stamp="$QT_PREFIX/.tabulex-built"
  local want="qtbase $ver recipe $QT_RECIPE"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
    log "Qt $ver para Windows ya está en $QT_PREFIX"
    return
  fi
  log "construyendo Qt $ver (qtbase) para Windows en $QT_PREFIX (la primera vez, horas en dos núcleos; si se interrumpe, se reanuda)"
  mkdir -p "$CACHE"
  # Qt remembers the toolchain file's path; keep a copy beside the build that does not move.
  [ -f "$CACHE/mingw-w64-x86_64.cmake" ] || cp cmake/mingw-w64-x86_64.cmake "$CACHE/mingw-w64-x86_64.cmake"
  local src; src=$(fetch_source qt6-base)
  # With OpenGL off, 6.4.2's Windows window still compiles its dynamic-GL probe; guard it.
  local win=$src/src/plugins/platforms/windows/qwindowswindow.cpp
  if grep -q '^#if QT_CONFIG(dynamicgl)$' "$win"; then
    sed -i 's/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' "$win"
  fi
  # MinGW's emulated TLS may free a thread's thread_local storage before the destructors of its
  # thread_local objects run. QRegularExpression keeps one such object (the JIT stack), so every
  # thread that matched a pattern could crash as it ended (seen in tabulex-report's campus
  # threads). A plain pointer has no destructor; a thread that needed the larger JIT stack leaves
  # it allocated (at most 512 KB) when it ends.
  local re=$src/src/corelib/text/qregularexpression.cpp
  if grep -q '^static thread_local std::unique_ptr<pcre2_jit_stack_16, PcreJitStackFree> jitStacks;$' "$re"; then
    sed -i -e 's/^static thread_local std::unique_ptr<pcre2_jit_stack_16, PcreJitStackFree> jitStacks;$/static thread_local pcre2_jit_stack_16 *jitStacks = nullptr;/' \
      -e 's/return jitStacks\.get();/return jitStacks;/' \
      -e 's/jitStacks\.reset(\(.*\));$/jitStacks = \1;/' "$re"
  fi
  local b=$CACHE/build/qtbase
  if [ ! -f "$b/build.ninja" ]; then
    cmake -S "$src" -B "$b" -G Ninja -DCMAKE_INSTALL_PREFIX="$QT_PREFIX" -DCMAKE_BUILD_TYPE=Release \
      -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
      -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
      -DCMAKE_TOOLCHAIN_FILE="$CACHE/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$QT_PREFIX" \
      -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF \
      -DFEATURE_tabletevent=OFF -DFEATURE_system_zlib=OFF
  fi
  nice -n 19 cmake --build "$b" -j"$JOBS"
  cmake --install "$b" >/dev/null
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

# The whole of Tabulex cross-built into build-windows/: the programs and every test program that
# builds for Windows. ctest runs the tests under Wine (scripts/wine-run.sh as the emulator).
WIN_BUILD=$ROOT/build-windows
WINEPREFIX_DIR=$WIN_BUILD/wineprefix
cross_build() {
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  if [ ! -f "$WIN_BUILD/build.ninja" ]; then
    cmake -S . -B "$WIN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
      "-DCMAKE_PREFIX_PATH=$QT_PREFIX;$LIBS_PREFIX" \
      -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
      "-DCMAKE_CROSSCOMPILING_EMULATOR=$ROOT/scripts/wine-run.sh;$WINEPREFIX_DIR" \
      "${launcher[@]}" >/dev/null
  fi
  log "compilando Tabulex para Windows en $WIN_BUILD"
  nice -n 19 cmake --build "$WIN_BUILD" -j"$JOBS" --target tabulex tabulex-report tabulex-sql tabulex-demo
  # Every test program, one by one: those that do not build for Windows are named, not fatal.
  local t unbuilt=() targets
  # Listed once: `ninja ... | grep -q` would let grep's early exit fail the pipe (pipefail).
  targets=$(ninja -C "$WIN_BUILD" -t targets all)
  for t in $(cd "$WIN_BUILD" && ctest -N | sed -n 's/^ *Test *#[0-9]*: //p'); do
    # A test that is a script over the programs has no program of its own.
    grep -q "^$t: " <<<"$targets" || continue
    nice -n 19 cmake --build "$WIN_BUILD" -j"$JOBS" --target "$t" >"$WIN_BUILD/build-$t.log" 2>&1 || unbuilt+=("$t")
  done
  [ ${#unbuilt[@]} -eq 0 ] || log "pruebas que no compilan para Windows: ${unbuilt[*]} (build-windows/build-NOMBRE.log)"
}

# The Linux programs the Windows ones are compared with.
linux_build() {
  log "compilando los programas de Linux para la comparación"
  nice -n 19 scripts/build.sh --target tabulex-sql tabulex-report tabulex-demo engine_case_dump >/dev/null
}

# Every cross-built test program under Wine, with Qt's DLLs and plugins from the cache; all must
# pass. The test files and cases that need Linux itself (POSIX process calls, libpx or iconv as
# the reference) are left out by name where the tests are declared (LINUX_ONLY).
run_windows_tests() {
  log "pruebas de Windows bajo Wine"
  export WINEPATH="Z:${QT_PREFIX//\//\\}\\bin"
  export QT_PLUGIN_PATH="Z:${QT_PREFIX//\//\\}\\plugins"
  local log_file=$WIN_BUILD/ctest-wine.log status=0 t0=$SECONDS
  # One Wine server for the whole run, kept 30 s past its last program: a test that started while
  # the server of the one before was shutting down failed at once, without a word.
  if [ -f "$WINEPREFIX_DIR/system.reg" ]; then WINEPREFIX=$WINEPREFIX_DIR wineserver -p30 || true; fi
  # -V: the output of every test, so that the cases can be counted.
  (cd "$WIN_BUILD" && ctest -j"$JOBS" --timeout 600 -V) >"$log_file" 2>&1 || status=$?
  unset WINEPATH QT_PLUGIN_PATH
  grep -E '^ *[0-9]+/[0-9]+ Test|tests passed' "$log_file" | sed 's/^/    /'
  # Every gtest program says how many cases it ran, and so does Python's unittest.
  local cases
  cases=$(sed -n -e 's/^[0-9]*: \[==========\] \([0-9]*\) tests\? from .* ran\..*/\1/p' \
                 -e 's/^[0-9]*: Ran \([0-9]*\) tests\? in .*/\1/p' "$log_file" | awk '{n += $1} END {print n + 0}')
  log "$cases casos bajo Wine en $((SECONDS - t0)) s"
  if [ $status -ne 0 ]; then
    log "fallaron pruebas bajo Wine: $log_file"
    return 1
  fi
}

# The program folder: the four programs, the Qt DLLs and plugins they load, the MinGW runtime,
# the Spanish translation of Qt's own texts, the licence and the icon.
STAGE=$WIN_BUILD/stage/Tabulex
stage_programs() {
  log "preparando la carpeta del programa en $STAGE"
  rm -rf "$STAGE" && mkdir -p "$STAGE"/{platforms,styles,translations}
  cp "$WIN_BUILD/src/app/Tabulex.exe" "$WIN_BUILD/tools/report/tabulex-report.exe" \
     "$WIN_BUILD/tools/sql/tabulex-sql.exe" "$WIN_BUILD/tools/demo/tabulex-demo.exe" "$STAGE/"
  # tabulex-report draws its charts on the offscreen platform, whatever the system.
  cp "$QT_PREFIX/plugins/platforms/qwindows.dll" "$QT_PREFIX/plugins/platforms/qoffscreen.dll" "$STAGE/platforms/"
  cp "$QT_PREFIX/plugins/styles/qwindowsvistastyle.dll" "$STAGE/styles/"
  cp /usr/share/qt6/translations/qtbase_es.qm "$STAGE/translations/"
  cp LICENSE "$STAGE/LICENSE.txt"
  stage_chart_font "$STAGE/fonts"
  cp packaging/windows/tabulex.ico "$STAGE/tabulex.ico"
  deploy_dlls "$STAGE" "$QT_PREFIX/bin" \
    "$(dirname "$($TRIPLE-g++-posix -print-file-name=libstdc++-6.dll)")" \
    "$(dirname "$($TRIPLE-g++-posix -print-file-name=libwinpthread-1.dll)")"
  ( cd "$STAGE" && find . -type f | sort | sed 's|^\./|    |' )
}

# The charts' typeface (ChartFont): Windows has no DejaVu Sans, so Debian's files travel in the
# program's fonts/ folder with their licence.
CHART_FONT_DIR=/usr/share/fonts/truetype/dejavu
CHART_FONT_FILES=(DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSans-Oblique.ttf)
stage_chart_font() {
  mkdir -p "$1"
  local f
  for f in "${CHART_FONT_FILES[@]}"; do cp "$CHART_FONT_DIR/$f" "$1/"; done
  cp /usr/share/doc/fonts-dejavu-core/copyright "$1/LICENSE-DejaVu.txt"
}

# package: dist/Tabulex-VERSION-win64.zip and dist/Tabulex-VERSION-setup.exe from the staged folder.
package() {
  local version; version=$(project_version)
  mkdir -p dist
  # The uninstaller removes exactly the staged files and folders, deepest first.
  ( cd "$STAGE" && {
      find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|'
      find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|'
    } ) > "$STAGE.files.nsh"
  rm -f "dist/Tabulex-$version-win64.zip"
  ( cd "$(dirname "$STAGE")" && zip -qr9 "$ROOT/dist/Tabulex-$version-win64.zip" "$(basename "$STAGE")" )
  makensis -V2 -DVERSION="$version" -DSTAGE="$STAGE" -DOUTFILE="$ROOT/dist/Tabulex-$version-setup.exe" \
    packaging/windows/tabulex.nsi
  log "escritos dist/Tabulex-$version-win64.zip y dist/Tabulex-$version-setup.exe"
}

project_version() { sed -n 's/^project(Tabulex VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt; }

# shellcheck source=scripts/windows/deploy.sh
. "$ROOT/scripts/windows/deploy.sh"
# shellcheck source=scripts/windows/compare.sh
. "$ROOT/scripts/windows/compare.sh"
# shellcheck source=scripts/windows/window.sh
. "$ROOT/scripts/windows/window.sh"
# shellcheck source=scripts/windows/installer.sh
. "$ROOT/scripts/windows/installer.sh"

# timed NAME COMMAND...: runs a step and notes how long it took.
TIMES=()
timed() {
  local name=$1 t0=$SECONDS; shift
  "$@"
  TIMES+=("$(printf '%-28s %4d s' "$name" $((SECONDS - t0)))")
}

main() {
  local only_qt=0 t0=$SECONDS
  [ "${1:-}" = "--qt" ] && only_qt=1
  timed "herramientas" install_tools
  add_deb_src
  timed "Qt para Windows" build_qt
  [ $only_qt -eq 1 ] && return
  timed "minizip y googletest" build_libs
  timed "compilación para Windows" cross_build
  timed "compilación para Linux" linux_build
  timed "pruebas bajo Wine" run_windows_tests
  timed "carpeta del programa" stage_programs
  timed "mismas respuestas" compare_outputs
  timed "programa con ventanas" check_window_program
  timed "zip e instalador" package
  timed "instalar y desinstalar" check_installer
  log "todo listo en $((SECONDS - t0)) s:"
  printf '    %s\n' "${TIMES[@]}"
}

# Sourcing the script (tests) defines the functions without running them.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then main "$@"; fi
