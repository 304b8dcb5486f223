#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test. Idempotent.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev libgl-dev qt6-translations-l10n
  pxlib-dev libminizip-dev zlib1g-dev libisal-dev
  libgtest-dev googletest
  python3 python3-openpyxl python3-xlrd poppler-utils libxml2-utils xsltproc librsvg2-bin
  xvfb xauth fonts-dejavu-core fonts-dejavu-extra fonts-wine
  g++-mingw-w64-x86-64-posix wine64
  sqlite3
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
