#!/usr/bin/env bash
# The Qt-free part of Tabulex for 64-bit Windows, built with MinGW-w64 into build-windows-engine/
# and tested under Wine: the engine library, tabulex-sql.exe and, with --tests, the engine and
# storage test programs, run by ctest under Wine (scripts/wine-run.sh, a Wine prefix inside the
# build folder). Keeps the reader and the SQL portable.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD_DIR=$(realpath -m "${WINDOWS_ENGINE_BUILD_DIR:-build-windows-engine}")
tests=OFF
[ "${1:-}" = "--tests" ] && tests=ON
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
if [ ! -f "$BUILD_DIR/build.ninja" ] || ! grep -q "^TABULEX_WINDOWS_TESTS:BOOL=$tests\$" "$BUILD_DIR/CMakeCache.txt"; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTABULEX_ENGINE_ONLY=ON \
    -DTABULEX_WINDOWS_TESTS=$tests \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$ROOT/scripts/wine-run.sh;$BUILD_DIR/wineprefix" \
    "${launcher[@]}" >/dev/null
fi
cmake --build "$BUILD_DIR" -j"$(nproc)"
echo "Motor y tabulex-sql.exe compilados para Windows en $BUILD_DIR"
if [ $tests = ON ]; then
  # Under Wine the temporary folders of the tests are Windows paths (C:\users\...\Temp).
  (cd "$BUILD_DIR" && ctest --output-on-failure -j"$(nproc)" --timeout 600)
fi
