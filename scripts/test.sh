#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite, then builds the engine,
# tabulex-sql and the engine and storage tests for Windows (MinGW) and runs the tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
(cd build && ctest --output-on-failure -j"$(nproc)" --timeout 600)
# The reader and the SQL must keep working on Windows.
scripts/windows-engine.sh --tests
