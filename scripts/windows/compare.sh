# compare_outputs: the Windows programs (from the staged program folder, under Wine) and the Linux
# ones give the same bytes: the demo database each writes, tabulex-sql's output, messages and
# status for every statement of the engine's cases (over the cases' own tables and over the demo
# database; messages compared without Windows' carriage returns), and tabulex-report's files of
# every type (time stamps inside the XLSX aside), its charts' SVG and PNG files included.
# Differences are listed and stop the script. Sourced by scripts/windows.sh.
SAME=$WIN_BUILD/same
run_win() { TABULEX_WINE_BARE=1 "$ROOT/scripts/wine-run.sh" "$WINEPREFIX_DIR" "$@"; }
LINUX_ENV=()

compare_outputs() {
  rm -rf "$SAME" && mkdir -p "$SAME"
  # Neither side reads a developer's own settings: Linux gets an empty configuration folder, the
  # Wine prefix has no Tabulex.ini.
  LINUX_ENV=(env "XDG_CONFIG_HOME=$SAME/config")
  # One Wine server for the hundreds of short runs.
  WINEPREFIX=$WINEPREFIX_DIR wineserver -p 2>/dev/null || true
  local failures=0
  compare_demo || failures=$((failures + 1))
  compare_sql || failures=$((failures + 1))
  compare_report || failures=$((failures + 1))
  WINEPREFIX=$WINEPREFIX_DIR wineserver -k 2>/dev/null || true
  [ $failures -eq 0 ]
}

compare_demo() {
  local today=2026-01-15
  "${LINUX_ENV[@]}" "$ROOT/build/tools/demo/tabulex-demo" --salida "$SAME/demo-linux" --hoy $today >/dev/null
  run_win "$STAGE/tabulex-demo.exe" --salida "$SAME/demo-windows" --hoy $today >/dev/null
  if diff -r "$SAME/demo-linux" "$SAME/demo-windows" >"$SAME/demo.diff"; then
    log "  demo: $(find "$SAME/demo-linux" -type f | wc -l) archivos iguales byte a byte"
  else
    log "  demo: las dos carpetas difieren ($SAME/demo.diff)"
    return 1
  fi
}

# sql_run SIDE NAME FOLDER ARGS-FILE SQL-FILE: one statement on one system, its standard
# output, standard error and status kept under $SAME/sql/SIDE/.
sql_run() {
  local side=$1 name=$2 folder=$3 argsfile=$4 sqlfile=$5 out=$SAME/sql/$1/$2
  local args=() p first=1
  while IFS= read -r p; do
    if [ $first -eq 1 ]; then first=0; continue; fi
    args+=(--password "$p")
  done <"$argsfile"
  mkdir -p "$(dirname "$out")"
  local status=0
  if [ "$side" = linux ]; then
    "${LINUX_ENV[@]}" "$ROOT/build/tools/sql/tabulex-sql" "$folder" "${args[@]}" <"$sqlfile" >"$out.out" 2>"$out.err" || status=$?
  else
    run_win "$STAGE/tabulex-sql.exe" "$folder" "${args[@]}" <"$sqlfile" >"$out.out" 2>"$out.err.crlf" || status=$?
    # Messages on standard error end their lines the Windows way (text mode); the results on
    # standard output are binary and compared as they are. A message names a table's file with
    # the system's own separators: the folders given here as /work/... read \work\... there.
    tr -d '\r' <"$out.err.crlf" | SAME_WIN=${SAME//\//\\} perl -pe \
      's{(\Q$ENV{SAME_WIN}\E\S*)}{(my $p = $1) =~ tr#\\#/#; $p}ge' >"$out.err" && rm "$out.err.crlf"
  fi
  echo $status >"$out.status"
}

compare_sql() {
  "$ROOT/build/tests/engine/engine_case_dump" "$SAME/cases" >/dev/null
  local sqlfile name case folder side n=0 rows=0
  for sqlfile in "$SAME"/cases/*.statements/*.sql; do
    case=$(basename "$(dirname "$sqlfile")" .statements)
    name=$case/$(basename "$sqlfile" .sql)
    folder=$SAME/cases/$case/$(head -n1 "${sqlfile%.sql}.args")
    for side in linux windows; do
      sql_run $side "$name" "$folder" "${sqlfile%.sql}.args" "$sqlfile"
      # The same statement over the demo database: mostly tables it lacks, so the messages.
      sql_run $side "$name-demo" "$SAME/demo-linux" "${sqlfile%.sql}.args" "$sqlfile"
    done
    n=$((n + 2))
  done
  rows=$(cat "$SAME"/sql/linux/*/*.out | wc -l)
  if diff -r "$SAME/sql/linux" "$SAME/sql/windows" >"$SAME/sql.diff"; then
    log "  tabulex-sql: $n ejecuciones con la misma salida, mensajes y estado ($rows líneas de resultado)"
  else
    log "  tabulex-sql: salidas distintas ($SAME/sql.diff)"
    return 1
  fi
}

# The XLSX core properties carry the moment of writing; everything else must match.
normalise_xlsx() {
  local f dir
  for f in "$1"/*.xlsx; do
    [ -e "$f" ] || continue
    dir=${f%.xlsx}.xlsx.d
    mkdir -p "$dir" && unzip -qo "$f" -d "$dir" && rm "$f"
    [ -f "$dir/docProps/core.xml" ] &&
      sed -i -E 's#(<dcterms:(created|modified)[^>]*>)[^<]*#\1FECHA#g' "$dir/docProps/core.xml"
  done
}

compare_report() {
  local type side ok=0 all=0
  local common=(--origen "$SAME/demo-linux" --todos --desde 01/01/2015 --hasta 31/12/2026 --graficas)
  for type in xlsx xls html xml txt; do
    all=$((all + 1))
    "${LINUX_ENV[@]}" "$ROOT/build/tools/report/tabulex-report" "${common[@]}" --tipo $type \
      --salida "$SAME/report/linux/$type" >"$SAME/report-linux-$type.log" 2>&1 || true
    run_win "$STAGE/tabulex-report.exe" "${common[@]}" --tipo $type \
      --salida "$SAME/report/windows/$type" >"$SAME/report-windows-$type.log" 2>&1 || true
    for side in linux windows; do normalise_xlsx "$SAME/report/$side/$type"; done
    # The tables must match byte for byte; the charts are compared after (compare_charts).
    if [ -n "$(ls -A "$SAME/report/linux/$type" 2>/dev/null)" ] &&
       diff -r -x '*-Grafica-*' "$SAME/report/linux/$type" "$SAME/report/windows/$type" >"$SAME/report-$type.diff"; then
      ok=$((ok + 1))
      log "  tabulex-report --tipo $type: $(find "$SAME/report/linux/$type" -type f ! -name '*-Grafica-*' | wc -l) archivos de tablas iguales"
    else
      log "  tabulex-report --tipo $type: difieren ($SAME/report-$type.diff)"
    fi
  done
  compare_charts || ok=$((ok - 1))
  [ $ok -eq $all ]
}

# The charts are drawn in the same shipped font, unhinted (ChartFont), on the same FreeType
# version (Qt's own on Windows, Debian's on Linux): the SVG and PNG files must be the same bytes.
# A differing PNG is reported with its count of differing pixels (ImageMagick).
compare_charts() {
  local linux=$SAME/report/linux windows=$SAME/report/windows f rel w n=0 bad=0
  while IFS= read -r f; do
    rel=${f#"$linux"/}
    w=$windows/$rel
    n=$((n + 1))
    if [ ! -f "$w" ]; then
      log "  gráfica que Windows no escribió: $rel"; bad=$((bad + 1))
    elif ! cmp -s "$f" "$w"; then
      bad=$((bad + 1))
      case $f in
        *.png) log "  gráfica distinta: $rel ($(compare -metric AE "$f" "$w" null: 2>&1 >/dev/null || true) de $(identify -format '%[fx:w*h]' "$f") píxeles)" ;;
        *) log "  gráfica distinta: $rel" ;;
      esac
    fi
  done < <(find "$linux" -name '*-Grafica-*' -type f | sort)
  if [ $bad -gt 0 ] || [ $n -eq 0 ]; then
    log "  gráficas: $bad distintas de $n; tipos de letra: Linux $(fonts_named "$linux"), Windows $(fonts_named "$windows")"
    return 1
  fi
  log "  gráficas: $n archivos (SVG y PNG) iguales byte a byte"
}

fonts_named() {
  find "$1" -name '*.svg' -exec grep -ho 'font-family="[^"]*"' {} + | sort -u | sed 's/font-family=//' | tr '\n' ' '
}
