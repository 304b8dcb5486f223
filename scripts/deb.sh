#!/usr/bin/env bash
# Builds the Debian package build/tabulex_VERSION_amd64.deb (CPack) and checks it with lintian.
# Installs what packaging needs beyond scripts/install-deps.sh. Exits non-zero on a lintian error
# or warning.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
BUILD_DIR=${BUILD_DIR:-build}

scripts/install-deps.sh
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
missing=()
for p in dpkg-dev lintian; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

# The package must hold what was just built, never a stale program.
BUILD_DIR=$BUILD_DIR scripts/build.sh
rm -f "$BUILD_DIR"/tabulex_*.deb
(cd "$BUILD_DIR" && cpack -G DEB)
deb=$(ls "$BUILD_DIR"/tabulex_*_amd64.deb)
echo "$deb"
dpkg-deb --field "$deb" Depends

# A program whose target was renamed would silently drop out of the install rules.
contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
for f in usr/bin/tabulex usr/bin/tabulex-report usr/bin/tabulex-sql \
         usr/share/doc/tabulex/copyright usr/share/applications/tabulex.desktop \
         usr/share/icons/hicolor/scalable/apps/tabulex.svg \
         usr/share/man/man1/tabulex.1.gz usr/share/man/man1/tabulex-report.1.gz \
         usr/share/man/man1/tabulex-sql.1.gz; do
  grep -qx "./$f" <<<"$contents" || { echo "falta $f en $deb" >&2; exit 1; }
done

# --fail-on makes warnings count too.
lintian --fail-on error,warning --info "$deb"
echo "lintian: sin errores ni avisos"
