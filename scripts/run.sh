#!/usr/bin/env bash
# Installs what is missing, builds, writes the demo database if absent and starts Tabulex on it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
DEMO=${TABULEX_DEMO_DIR:-$PWD/demo}
if [ ! -f "$DEMO/Planteles.DB" ]; then
  build/tools/demo/tabulex-demo --out "$DEMO"
fi
echo "Base de datos de ejemplo: $DEMO (elija cualquier archivo de esa carpeta con \"...\")"
exec build/src/app/tabulex "$@"
