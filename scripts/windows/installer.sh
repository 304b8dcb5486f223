# check_installer: the real installer under Wine on a virtual screen. First its own pages, walked
# the way a user would (welcome, licence), photographed, then cancelled: nothing may be installed.
# Then silently (/S): every staged file lands in C:\Program Files\Tabulex with the same bytes, the
# Start-menu entries point at the installed programs, the entry in the list of installed programs
# appears, and the installed Tabulex.exe starts from there with no other DLL folder; the
# uninstaller (/S) removes all of it. Screenshots go to build-windows/screens/. Sourced by
# scripts/windows.sh, after window.sh (the virtual screen).
INSTALL_DIR_WIN='C:\Program Files\Tabulex'

check_installer() {
  local setup=$ROOT/dist/Tabulex-$(project_version)-setup.exe
  local c=$WINEPREFIX_DIR/drive_c
  local dir="$c/Program Files/Tabulex"
  local menu="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tabulex"
  local key='Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Tabulex'
  local wait_wine=(env WINEPREFIX="$WINEPREFIX_DIR" wineserver -w)
  local f bad=0
  mkdir -p "$SCREENS"
  start_screen
  installer_pages "$setup" || bad=1
  "${wait_wine[@]}"
  [ ! -e "$dir" ] || { log "  instalador cancelado: dejó $dir"; bad=1; }

  run_win "$setup" /S
  "${wait_wine[@]}"
  while IFS= read -r f; do
    cmp -s "$STAGE/$f" "$dir/$f" || { log "  instalador: falta o difiere $f"; bad=1; }
  done < <(cd "$STAGE" && find . -type f | sed 's|^\./||')
  [ -f "$dir/Desinstalar.exe" ] || { log "  instalador: falta Desinstalar.exe"; bad=1; }
  check_shortcut "$menu/Tabulex.lnk" "$INSTALL_DIR_WIN\\Tabulex.exe" || bad=1
  check_shortcut "$menu/Desinstalar Tabulex.lnk" "$INSTALL_DIR_WIN\\Desinstalar.exe" || bad=1
  grep -q "^\[$key\]" "$WINEPREFIX_DIR/system.reg" || { log "  instalador: falta la entrada de programas instalados"; bad=1; }
  [ $bad -eq 0 ] && log "  instalado: $(find "$dir" -type f | wc -l) archivos en $INSTALL_DIR_WIN, $(ls "$menu" | wc -l) accesos en el menú Inicio"
  start_installed_program || bad=1

  run_win "$dir/Desinstalar.exe" /S
  "${wait_wine[@]}"
  # The uninstaller runs from a copy of itself in the temporary folder: wait for that too.
  sleep 1
  "${wait_wine[@]}"
  stop_screen
  [ ! -e "$dir" ] || { log "  desinstalador: queda $(find "$dir" | head -n 5 | tr '\n' ' ')"; bad=1; }
  [ ! -e "$menu" ] || { log "  desinstalador: queda la carpeta del menú Inicio"; bad=1; }
  ! grep -q "^\[$key\]" "$WINEPREFIX_DIR/system.reg" || { log "  desinstalador: queda la entrada de programas instalados"; bad=1; }
  [ $bad -eq 0 ] && log "  desinstalado: ni archivos, ni accesos, ni entrada"
  [ $bad -eq 0 ]
}

# installer_pages SETUP: the installer without /S: its welcome and licence pages photographed,
# then "Cancelar" and the confirmation.
installer_pages() {
  run_win "$1" >/dev/null 2>&1 &
  local page
  page=$(wait_window '^Instalación de Tabulex' 60) || return 1
  sleep 2
  shot 20-instalador-bienvenida
  xdotool key --window "$page" Return   # "Siguiente"
  sleep 2
  shot 21-instalador-licencia
  xdotool key --window "$page" Escape   # "Cancelar"
  sleep 2
  shot 22-instalador-cancelar
  xdotool key Return                    # "Sí": leave
  sleep 2
  if xdotool search --onlyvisible --name '^Instalación de Tabulex' >/dev/null 2>&1; then
    log "  instalador: no se cerró al cancelar"
    return 1
  fi
}

# check_shortcut FILE.lnk TARGET: the Start-menu entry exists and points at TARGET.
check_shortcut() {
  local got
  if ! got=$(/usr/bin/python3 "$ROOT/scripts/windows/lnk_target.py" "$1" 2>&1); then
    log "  instalador: acceso del menú Inicio: $got"
    return 1
  fi
  if [ "${got,,}" != "${2,,}" ]; then
    log "  instalador: $(basename "$1") apunta a \"$got\", no a \"$2\""
    return 1
  fi
}

# start_installed_program: Tabulex.exe from C:\Program Files\Tabulex, with nothing on WINEPATH,
# shows its "Filtro" window; photographed, then closed.
start_installed_program() {
  ( cd "$WINEPREFIX_DIR/drive_c/Program Files/Tabulex" &&
    run_win "$INSTALL_DIR_WIN\\Tabulex.exe" ) >"$SCREENS/instalado.log" 2>&1 &
  local filtro
  filtro=$(wait_window '^Filtro$' 120) || { log "  Tabulex.exe instalado no abrió su ventana"; return 1; }
  sleep 2
  shot 23-instalado
  xdotool windowactivate --sync "$filtro" key alt+F4
  if ! WINEPREFIX=$WINEPREFIX_DIR timeout 30 wineserver -w; then
    log "  Tabulex.exe instalado no se cerró con Alt+F4"
    WINEPREFIX=$WINEPREFIX_DIR wineserver -k
    return 1
  fi
  log "  Tabulex.exe instalado abre \"Filtro\" desde $INSTALL_DIR_WIN"
}
