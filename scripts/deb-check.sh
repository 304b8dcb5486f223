#!/usr/bin/env bash
# Installs the Debian package on a clean Debian machine and runs the three programs there.
#
#   scripts/deb-check.sh [PAQUETE.deb]     (by default build/tabulex_*_amd64.deb, from scripts/deb.sh)
#
# The clean machine is a minimal root of this system's Debian release made by debootstrap once
# into ~/.cache/tabulex-deb (TABULEX_DEB_CACHE) and copied afresh for every run, so no earlier run
# leaves anything behind. Inside it: apt-get install ./PAQUETE.deb, tabulex-report --ayuda, a
# report and tabulex-sql over the demo database (written here by build/tools/demo/tabulex-demo),
# the window program for a few seconds on the offscreen platform and on Xvfb (a screenshot, by
# default ~/.cache/tabulex-deb/tabulex-window.png), man tabulex-sql, and apt-get remove.
# Needs root (chroot, mount) and Debian's archive; not part of CI.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
CACHE=${TABULEX_DEB_CACHE:-$HOME/.cache/tabulex-deb}
MIRROR=${TABULEX_DEB_MIRROR:-http://deb.debian.org/debian}
SUITE=$(. /etc/os-release && echo "$VERSION_CODENAME")
DEMO=build/tools/demo/tabulex-demo
SHOT=${TABULEX_DEB_SHOT:-$CACHE/tabulex-window.png}

log() { printf '[deb-check %(%H:%M:%S)T] %s\n' -1 "$*"; }
fail() { log "FALLO: $*"; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "hace falta root (debootstrap, chroot, mount)"
deb=${1:-$(ls build/tabulex_*_amd64.deb 2>/dev/null | head -n1)}
[ -f "$deb" ] || fail "no hay paquete: scripts/deb.sh lo construye"
[ -x "$DEMO" ] || fail "no hay $DEMO: scripts/build.sh lo construye"
if ! command -v debootstrap >/dev/null || ! command -v convert >/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap imagemagick
fi

base=$CACHE/$SUITE
if [ ! -f "$base/.tabulex-complete" ]; then
  log "debootstrap $SUITE en $base (una vez)"
  rm -rf "$base"
  mkdir -p "$CACHE"
  start=$SECONDS
  nice -n 19 debootstrap "$SUITE" "$base" "$MIRROR"
  touch "$base/.tabulex-complete"
  log "debootstrap: $((SECONDS - start)) s"
fi

work=$(mktemp -d /tmp/tabulex-deb-check.XXXXXX)
root=$work/root
cleanup() {
  mountpoint -q "$root/proc" && umount "$root/proc"
  mountpoint -q "$root/dev/pts" && umount "$root/dev/pts"
  rm -rf "$work"
}
trap cleanup EXIT
start=$SECONDS
cp -a "$base" "$root"
log "copia limpia: $((SECONDS - start)) s"
mount -t proc proc "$root/proc"
mount -t devpts devpts "$root/dev/pts"
cp /etc/resolv.conf "$root/etc/resolv.conf"
in_root() {
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}

cp "$deb" "$root/tmp/"
pkg=/tmp/$(basename "$deb")
"$DEMO" --out "$root/tmp/demo" >/dev/null

log "Depends: $(dpkg-deb --field "$deb" Depends)"
in_root dpkg-query -W -f='${Package}\n' | sort >"$work/before"
start=$SECONDS
in_root apt-get update -qq
in_root apt-get install -y -q --no-install-recommends "$pkg" \
  >"$work/install.log" || { cat "$work/install.log"; fail "apt-get install"; }
log "apt-get install: $((SECONDS - start)) s"
in_root dpkg-query -W -f='${Package}\n' | sort >"$work/after"
added=$(comm -13 "$work/before" "$work/after")
log "instalados: $(echo "$added" | wc -l) paquetes: $(echo $added)"
grep -E '^(Need to get|After this operation)' "$work/install.log" || true

log "tabulex-report --ayuda"
in_root tabulex-report --ayuda >"$work/ayuda" || fail "tabulex-report --ayuda"
head -n1 "$work/ayuda"
grep -q '^Uso: tabulex-report' "$work/ayuda" || fail "tabulex-report --ayuda no muestra el uso"

log "tabulex-report sobre la base de demostración"
in_root tabulex-report --origen /tmp/demo --todos --desde 01/01/2000 --hasta 31/12/2030 \
  --salida /tmp/informe --graficas 2>"$work/report.err" || { cat "$work/report.err"; fail "tabulex-report --todos"; }
tail -n 1 "$work/report.err"
ls "$root/tmp/informe" | grep -v Grafica
ls "$root/tmp/informe"/*.xlsx >/dev/null 2>&1 || fail "tabulex-report no escribió libros xlsx"
# The charts' typeface comes with the package's dependencies (fonts-dejavu-core and -extra).
grep -q "font-family=\"'DejaVu Sans', sans-serif\"" "$root/tmp/informe/Instituto-Grafica-Servicios.svg" ||
  fail "las gráficas no se dibujan con DejaVu Sans: $(grep -o 'font-family="[^"]*"' "$root/tmp/informe/Instituto-Grafica-Servicios.svg" | sort -u | tr '\n' ' ')"
# Read back by an independent reader (Debian's openpyxl, under the system's Python).
/usr/bin/python3 - "$root/tmp/informe/Instituto.xlsx" <<'EOF' || fail "Instituto.xlsx no se puede leer"
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1], read_only=True)
print("Instituto.xlsx:", ", ".join(book.sheetnames))
assert len(book.sheetnames) >= 4
EOF

log "tabulex-sql sobre la base de demostración"
in_root tabulex-sql /tmp/demo "Select ClaveCorta, Nombre From Planteles Order By ClaveCorta" \
  >"$work/sql" || fail "tabulex-sql"
cat "$work/sql"
# Encrypted tables read with the default password, names converted from the table's code page.
grep -q $'^PL03\tPlantel Ixtlahuacán de los Membrillos$' "$work/sql" \
  || fail "tabulex-sql no dio los planteles de la base de demostración"

log "tabulex (ventanas) 5 s en la plataforma offscreen"
set +e
in_root env QT_QPA_PLATFORM=offscreen timeout 5 tabulex >"$work/gui" 2>&1
rc=$?
set -e
cat "$work/gui"
# 124: still running when timeout stopped it, which is what a started window program does.
[ "$rc" -eq 124 ] || fail "tabulex terminó con $rc antes de 5 s"

# What a user sees: the window on a virtual X screen (xcb, Qt's usual platform), with Wine's
# Tahoma (fonts-wine, recommended by the package), photographed to $SHOT.
log "tabulex en Xvfb: captura en $SHOT"
in_root apt-get install -y -q --no-install-recommends xvfb xauth x11-apps fonts-wine \
  >"$work/xvfb.log" || { cat "$work/xvfb.log"; fail "apt-get install xvfb"; }
in_root xvfb-run -a -s '-screen 0 1024x768x24' sh -c \
  'tabulex & pid=$!; sleep 6; xwd -root -silent >/tmp/tabulex.xwd
   kill $pid || { echo "tabulex ya no corría"; exit 1; }; wait $pid; true' \
  >"$work/xvfb-run.log" 2>&1 || { cat "$work/xvfb-run.log"; fail "tabulex en Xvfb"; }
cat "$work/xvfb-run.log"
mkdir -p "$(dirname "$SHOT")"
convert "xwd:$root/tmp/tabulex.xwd" "$SHOT" || fail "no se pudo convertir la captura"
# An empty X screen is black; the filter window covers a good part of it in light grey.
mean=$(convert "$SHOT" -format '%[fx:mean]' info:)
awk -v m="$mean" 'BEGIN { exit !(m > 0.2) }' || fail "la captura no muestra la ventana (media $mean)"

# A minimal root has no man-db; it comes after the package so the list above stays the package's.
log "man tabulex-sql (con man-db)"
in_root apt-get install -y -q --no-install-recommends man-db >"$work/man-db.log" \
  || { cat "$work/man-db.log"; fail "apt-get install man-db"; }
in_root man -w tabulex-sql tabulex-report tabulex >/dev/null || fail "faltan páginas de manual"
in_root env MANWIDTH=80 man -P cat tabulex-sql >"$work/man" 2>"$work/man.err" || fail "man tabulex-sql"
head -n 6 "$work/man"
[ -s "$work/man.err" ] && { cat "$work/man.err"; fail "man tabulex-sql avisó de errores"; }
grep -q 'tabulex-sql' "$work/man" || fail "man tabulex-sql no muestra la página"
in_root test -f /usr/share/doc/tabulex/copyright || fail "falta /usr/share/doc/tabulex/copyright"
in_root test -f /usr/share/applications/tabulex.desktop || fail "falta la entrada de escritorio"
# Without Qt's own Spanish catalogue the standard buttons of the dialogs would speak English.
in_root test -f /usr/share/qt6/translations/qtbase_es.qm || fail "falta qtbase_es.qm (qt6-translations-l10n)"

log "apt-get remove"
in_root apt-get remove -y -q tabulex >"$work/remove.log" \
  || { cat "$work/remove.log"; fail "apt-get remove"; }
status=$(in_root dpkg-query -W -f='${db:Status-Abbrev}' tabulex 2>/dev/null || true)
case "$status" in un*|"") ;; *) fail "tabulex sigue instalado ($status)";; esac
for f in /usr/bin/tabulex /usr/bin/tabulex-report /usr/bin/tabulex-sql /usr/share/doc/tabulex; do
  in_root test ! -e "$f" || fail "apt-get remove dejó $f"
done
log "correcto: el paquete se instala, sus programas corren y se desinstala limpio"
