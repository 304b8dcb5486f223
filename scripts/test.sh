#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite, then compiles the engine for
# Windows.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
(cd build && ctest --output-on-failure -j"$(nproc)" --timeout 600)
# The engine must keep compiling for Windows (MinGW-w64).
scripts/windows-engine.sh
