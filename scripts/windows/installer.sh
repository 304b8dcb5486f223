# check_installer: the real installer, silently (/S) under Wine: every staged file lands in
# C:\Program Files\Tabulex with the same bytes, the Start-menu entries and the entry in the list of
# installed programs appear; the uninstaller (/S) removes all three. Sourced by scripts/windows.sh.
check_installer() {
  local setup=$ROOT/dist/Tabulex-$(project_version)-setup.exe
  local c=$WINEPREFIX_DIR/drive_c
  local dir="$c/Program Files/Tabulex"
  local menu="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tabulex"
  local key='Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Tabulex'
  local wait_wine=(env WINEPREFIX="$WINEPREFIX_DIR" wineserver -w)
  local f bad=0
  run_win "$setup" /S
  "${wait_wine[@]}"
  while IFS= read -r f; do
    cmp -s "$STAGE/$f" "$dir/$f" || { log "  instalador: falta o difiere $f"; bad=1; }
  done < <(cd "$STAGE" && find . -type f | sed 's|^\./||')
  [ -f "$dir/Desinstalar.exe" ] || { log "  instalador: falta Desinstalar.exe"; bad=1; }
  for f in Tabulex.lnk "Desinstalar Tabulex.lnk"; do
    [ -f "$menu/$f" ] || { log "  instalador: falta el acceso $f del menú Inicio"; bad=1; }
  done
  grep -q "^\[$key\]" "$WINEPREFIX_DIR/system.reg" || { log "  instalador: falta la entrada de programas instalados"; bad=1; }
  [ $bad -eq 0 ] && log "  instalado: $(find "$dir" -type f | wc -l) archivos en C:\\Program Files\\Tabulex, $(ls "$menu" | wc -l) accesos en el menú Inicio"

  run_win "$dir/Desinstalar.exe" /S
  "${wait_wine[@]}"
  # The uninstaller runs from a copy of itself in the temporary folder: wait for that too.
  sleep 1
  "${wait_wine[@]}"
  [ ! -e "$dir" ] || { log "  desinstalador: queda $(find "$dir" | head -n 5 | tr '\n' ' ')"; bad=1; }
  [ ! -e "$menu" ] || { log "  desinstalador: queda la carpeta del menú Inicio"; bad=1; }
  ! grep -q "^\[$key\]" "$WINEPREFIX_DIR/system.reg" || { log "  desinstalador: queda la entrada de programas instalados"; bad=1; }
  [ $bad -eq 0 ] && log "  desinstalado: ni archivos, ni accesos, ni entrada"
  [ $bad -eq 0 ]
}
