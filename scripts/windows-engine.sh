#!/usr/bin/env bash
# Compiles the engine library for 64-bit Windows with MinGW-w64 into build-windows-engine/, so
# that the reader and the SQL stay portable; scripts/test.sh runs it after the Linux suite.
# The engine needs no pxlib (its Paradox cipher is its own); linking tabulex-sql.exe and running
# the engine tests under Wine is described in docs/windows.md.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${WINDOWS_ENGINE_BUILD_DIR:-build-windows-engine}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTABULEX_ENGINE_ONLY=ON \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" "${launcher[@]}" >/dev/null
fi
cmake --build "$BUILD_DIR" -j"$(nproc)" --target tabulex_engine
echo "Motor compilado para Windows: $BUILD_DIR/src/platform/engine/libtabulex_engine.a"
