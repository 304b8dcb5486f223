#!/usr/bin/env bash
# wine-run.sh PREFIX PROGRAM.exe [ARG]...: runs a Windows program under Wine in the Wine prefix
# PREFIX (created on first use), quietly, and exits with the program's status. CMake uses it as
# the emulator of cross-built tests, so ctest runs them under Wine.
set -euo pipefail
export WINEPREFIX=$1; shift
export WINEDEBUG=-all
# No .NET or HTML engine: the prefix is made without asking to download them.
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
# The MinGW runtime DLLs (libstdc++, libgcc_s, libwinpthread) are found where the compiler keeps
# them (Wine's Z: drive is the Linux root), unless TABULEX_WINE_BARE is set: a deployed program
# folder must carry its own.
winpath() { local p; p=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name="$1")"); echo "Z:${p//\//\\}"; }
if [ -z "${TABULEX_WINE_BARE:-}" ]; then
  export WINEPATH="$(winpath libstdc++-6.dll);$(winpath libwinpthread-1.dll)${WINEPATH:+;$WINEPATH}"
fi
# Wine keeps the Linux QT_* variables from Windows programs (they would name Linux paths and
# plugins); WINEQT_* reaches them as QT_*. The tests' QT_QPA_PLATFORM=offscreen and the script's
# QT_PLUGIN_PATH are meant for the Windows program: pass them on.
while IFS='=' read -r name value; do
  [ -n "$name" ] && export "WINE$name=$value"
done < <(env | grep -E '^QT_[A-Za-z0-9_]*=' || true)
# Debian's wine wrapper warns about the missing 32-bit Wine on every run; the 64-bit loader
# itself says nothing.
wine=wine
[ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # Tests run side by side (ctest -j): one of them makes the prefix, the others wait.
  (
    flock 9
    [ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot -i >/dev/null 2>&1
    wineserver -w 2>/dev/null || true
  ) 9>"$WINEPREFIX.lock"
fi
exec "$wine" "$@"
