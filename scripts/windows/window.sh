# check_window_program: Tabulex.exe from the program folder, under Wine on a virtual screen
# (Xvfb with openbox), driven with xdotool the way a user walks the road: pick Planteles.DB of the
# demo database in the file dialog, type the period, "Filtrar", "Resumir", the "Gráficas" page, save
# the Servicios grid as XLS. Screenshots of every step go to build-windows/screens/; the saved workbook is read back
# with xlrd. Sourced by scripts/windows.sh; needs compare_outputs' demo database.
SCREENS=$WIN_BUILD/screens
XPID=""; WMPID=""
# A point of the filter window's bottom strip (client coordinates): a click there changes nothing.
ABOUT_CLICK_X=100; ABOUT_CLICK_Y=573

start_screen() {
  local n
  for n in $(seq 90 120); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || break
  done
  export DISPLAY=:$n
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  XPID=$!
  local i
  for i in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.2; done
  if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    WMPID=$!
    sleep 1
  fi
}

stop_screen() {
  WINEPREFIX=$WINEPREFIX_DIR wineserver -k 2>/dev/null || true
  [ -n "$WMPID" ] && kill "$WMPID" 2>/dev/null || true
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
  XPID=""; WMPID=""
}

shot() { import -window root "$SCREENS/$1.png"; }

# wait_window REGEX [SECONDS]: the id of the visible window whose title matches.
wait_window() {
  local id="" i
  for i in $(seq $((${2:-60} * 2))); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.5
  done
  log "  ventana \"$1\" no apareció" >&2
  return 1
}

# click WINDOW X Y: a left click at a point of the window's client area.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.5; }

# type_date WINDOW X Y DD/MM/YYYY: into a date field: a click, Home to the day, the digits.
type_date() {
  click "$1" "$2" "$3"
  xdotool key Home
  xdotool type --delay 60 "${4//\//}"
}

winpath() { local p=$1; echo "Z:${p//\//\\}"; }

check_window_program() {
  rm -rf "$SCREENS" "$SAME/gui" && mkdir -p "$SCREENS" "$SAME/gui"
  start_screen
  local status=0
  drive_window_program || status=$?
  shot 99-final 2>/dev/null || true
  stop_screen
  return $status
}

drive_window_program() {
  ( cd "$STAGE" && TABULEX_WINE_BARE=1 exec "$ROOT/scripts/wine-run.sh" "$WINEPREFIX_DIR" Tabulex.exe ) \
    >"$SAME/gui/tabulex.log" 2>&1 &
  local filtro results
  filtro=$(wait_window '^Filtro$' 120) || return 1
  sleep 2
  shot 01-inicio

  # The About box: the window given the focus (a click on its bottom strip), then F1.
  xdotool windowactivate --sync "$filtro" 2>/dev/null || true
  click "$filtro" "$ABOUT_CLICK_X" "$ABOUT_CLICK_Y"
  xdotool key F1
  wait_window '^Tabulex$' 30 >/dev/null || { log "  F1 en \"Filtro\" no abrió \"Acerca de\""; return 1; }
  sleep 1
  shot 01b-acerca-de
  xdotool key Return
  sleep 1

  # "..." opens the file dialog; its name box has the focus.
  click "$filtro" 85 32
  sleep 3
  shot 02-dialogo-abrir
  xdotool type --delay 20 "$(winpath "$SAME/demo-linux/Planteles.DB")"
  xdotool key Return
  sleep 3
  shot 03-planteles

  type_date "$filtro" 80 373 01/01/2015
  type_date "$filtro" 80 403 31/12/2026
  xdotool key Tab
  shot 04-fechas
  click "$filtro" 472 530
  results=$(wait_window '^Inscritos en 01/01/2015-31/12/2026$' 180) || return 1
  sleep 2
  shot 05-resultados

  # "Resumir", then the message that it finished.
  click "$results" 72 24
  wait_window '^Tabulex$' 180 >/dev/null || return 1
  sleep 1
  shot 06-resumen
  xdotool key Return
  sleep 1

  # The "Gráficas" page: the charts in the program's own DejaVu Sans; then back to "Alumnos".
  click "$results" 453 88
  sleep 2
  shot 06-graficas
  click "$results" 32 88

  # The save button's menu, "Guardar vista", and the save dialog: a full path typed in its name box.
  local saved=$SAME/gui/vista.xls
  click "$results" 40 63
  sleep 1
  shot 07-menu-guardar
  xdotool key Down Return
  sleep 3
  shot 08-dialogo-guardar
  # The name box holds the proposed name: replaced by the full path.
  xdotool key Home shift+End
  xdotool type --delay 20 "$(winpath "$saved")"
  xdotool key Return
  local i
  for i in $(seq 60); do [ -s "$saved" ] && break; sleep 0.5; done
  sleep 1
  shot 09-guardado
  if [ ! -s "$saved" ]; then
    log "  Tabulex.exe: no se guardó $saved"
    return 1
  fi
  local sheet
  sheet=$(/usr/bin/python3 -c 'import sys, xlrd
s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
print(s.nrows - 1, "filas;", ", ".join(str(v) for v in s.row_values(0)))' "$saved") || return 1
  log "  Tabulex.exe: Filtro, planteles de la demo, Filtrar, Resumir y Guardar vista ($sheet); capturas en $SCREENS"
}
