#!/usr/bin/env bash
# Builds the programs that use threads with ThreadSanitizer (in build-tsan/)
# and runs them: the storage, engine, grid, export, tools and report tests, then the
# command-line programs on generated demo databases, tabulex-report with every
# output type and --graficas, two campuses at once, and once interrupted with
# SIGINT while it writes. Prints each report's summary; exits 1 when there is
# any report or a run fails. Not part of CI: it takes several minutes.
#
#   scripts/tsan.sh [--no-build] [PROGRAM_TESTS...]   (default: all of the above)
#
# BUILD_DIR (build-tsan), JOBS (2), TSAN_LOGS (BUILD_DIR/tsan-logs) and
# TSAN_TIMEOUT (seconds a test case or run may take, 600: a hang fails) may be
# set. Suppressions: scripts/tsan.supp (only reports wholly inside Qt).
#
# Each test case runs in a process of its own, with a log folder of its own.
# scripts/tsan-preload.c is preloaded into every program: Qt starts QProcess
# children in a way ThreadSanitizer cannot follow, which without it makes every
# test that runs a program and then threads of its own report false races; and
# glibc's allocator is set up before any thread (see there).
#
# Left out: the cases that measure glibc's allocator itself (SKIP below), which
# ThreadSanitizer replaces with its own.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
BUILD_DIR=${BUILD_DIR:-build-tsan}
JOBS=${JOBS:-2}
TIMEOUT=${TSAN_TIMEOUT:-600}
LOGS=${TSAN_LOGS:-$BUILD_DIR/tsan-logs}

build=1
if [ "${1:-}" = "--no-build" ]; then build=0; shift; fi
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(storage_tests engine_tests tabulex_grid_tests export_tests tools_tests report_tests)

if [ $build = 1 ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
      -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_C_FLAGS=-fsanitize=thread \
      -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread || exit 1
  fi
  nice -n 19 cmake --build "$BUILD_DIR" -j"$JOBS" --target "${programs[@]}" tabulex-report tabulex-sql tabulex-demo || exit 1
fi

# A build without the sanitizer would pass silently.
for program in "$BUILD_DIR/tools/report/tabulex-report" "$BUILD_DIR/tools/sql/tabulex-sql"; do
  [[ "$(ldd "$program" 2>/dev/null)" == *libtsan* ]] || { echo "$program is not built with ThreadSanitizer" >&2; exit 1; }
done
rm -rf "$LOGS" && mkdir -p "$LOGS"
LOGS=$(cd "$LOGS" && pwd)
cc -O2 -shared -fPIC scripts/tsan-preload.c -o "$BUILD_DIR/tsan-preload.so" -ldl || exit 1
export LD_PRELOAD=$(cd "$BUILD_DIR" && pwd)/tsan-preload.so
tsan_options="suppressions=$root/scripts/tsan.supp second_deadlock_stack=1 history_size=4"
export QT_QPA_PLATFORM=offscreen
failures=()

SKIP='^AllocationPolicy\.(LargeBlocksFreedAreReusedWithoutFaultingThemInAgain|TabulexSqlRunsWithHugePageHeapsAndTheUsersOwnSettings)$'
where=$(find "$BUILD_DIR/tests" -type f -perm -u+x)
for program in "${programs[@]}"; do
  binary=$(grep -m1 "/$program\$" <<<"$where")
  [ -n "$binary" ] || { failures+=("$program: not built"); continue; }
  mapfile -t cases < <("$binary" --gtest_list_tests 2>/dev/null | awk '/^[^ ]/ {s=$1} /^  / {print s $1}' |
                       grep -v -E "$SKIP")
  echo "== $program: ${#cases[@]} cases"
  for c in "${cases[@]}"; do
    dir="$LOGS/$program/$c"
    mkdir -p "$dir"
    if ! TSAN_OPTIONS="log_path=$dir/tsan $tsan_options" nice -n 19 timeout "$TIMEOUT" "$binary" --gtest_filter="$c" >"$dir/output.txt" 2>&1; then
      failures+=("$program/$c (output: $dir/output.txt)")
    fi
  done
done

# The programs themselves on generated databases.
demo=$BUILD_DIR/tools/demo/tabulex-demo
report=$BUILD_DIR/tools/report/tabulex-report
sql=$BUILD_DIR/tools/sql/tabulex-sql
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run() {  # NAME COMMAND...: runs with its own log folder; a status other than 0 fails
  local name=$1; shift
  mkdir -p "$LOGS/programs/$name"
  if ! TSAN_OPTIONS="log_path=$LOGS/programs/$name/tsan $tsan_options" nice -n 19 timeout "$TIMEOUT" "$@" >"$LOGS/programs/$name/output.txt" 2>&1; then
    failures+=("programs/$name (output: $LOGS/programs/$name/output.txt)")
  fi
}
"$demo" --salida "$data/campuses" --planteles 4 --hoy 2016-06-30 >/dev/null || failures+=("tabulex-demo")
"$demo" --salida "$data/large" --inscripciones 60000 --hoy 2016-06-30 >/dev/null || failures+=("tabulex-demo")
# Two large campuses written at once (each on its share of the processors):
# the same tables under a second key, named with --plantel.
cp -r "$data/large/PL01" "$data/large/PL02"
period=(--desde 01/01/2010 --hasta 31/12/2016)
echo "== tabulex-report and tabulex-sql"
# Charts are drawn on the campuses' threads: on the platform of a desktop session too.
for tipo in xlsx xls html xml txt; do
  run "report-todos-$tipo" env -u QT_QPA_PLATFORM "$report" --origen "$data/campuses" --todos "${period[@]}" \
    --salida "$data/out-$tipo" --tipo "$tipo" --graficas
done
run report-large-xlsx env -u QT_QPA_PLATFORM "$report" --origen "$data/large" --plantel PL01 --plantel PL02 "${period[@]}" \
  --salida "$data/large-xlsx" --tipo xlsx --graficas
run report-large-txt env -u QT_QPA_PLATFORM "$report" --origen "$data/large" --plantel PL01 --plantel PL02 "${period[@]}" \
  --salida "$data/large-txt" --tipo txt --graficas
run sql-large "$sql" "$data/large/PL01" \
  "SELECT AlumnosCursos.Autorizacion, AlumnosCursos.RegistroAlumno, AlumnosCursos.Status, Alumnos.Sexo, Autorizaciones.CCurso, Cursos.Curso
   FROM AlumnosCursos
   LEFT JOIN Alumnos ON Alumnos.Registro = AlumnosCursos.RegistroAlumno
   LEFT JOIN Autorizaciones ON AlumnosCursos.Autorizacion = Autorizaciones.Autorizacion
   LEFT JOIN Cursos ON Autorizaciones.CCurso = Cursos.Clave
   WHERE AlumnosCursos.Status IN ('ACREDITADO', 'BAJA', 'CURSO')
   ORDER BY AlumnosCursos.Autorizacion"

# Interrupted while a campus's files are being written: SIGINT as soon as a
# temporary file appears in the output folder; the run must end with 130.
name=report-interrupted
mkdir -p "$LOGS/programs/$name" "$data/out-int"
TSAN_OPTIONS="log_path=$LOGS/programs/$name/tsan $tsan_options" nice -n 19 timeout "$TIMEOUT" "$report" --origen "$data/campuses" --todos \
  "${period[@]}" --salida "$data/out-int" --tipo xlsx --graficas >"$LOGS/programs/$name/output.txt" 2>&1 &
pid=$!
for _ in $(seq 1 3000); do
  if compgen -G "$data/out-int/.tabulex-*" >/dev/null; then kill -INT $pid; break; fi
  sleep 0.01
done
wait $pid
status=$?
echo "exit status $status" >>"$LOGS/programs/$name/output.txt"
[ $status = 130 ] || failures+=("programs/$name: status $status, not 130 (output: $LOGS/programs/$name/output.txt)")
if compgen -G "$data/out-int/.tabulex-*" >/dev/null; then failures+=("programs/$name: temporary files left"); fi

# The reports.
count=0
while IFS= read -r log; do
  relative=${log#"$LOGS/"}
  n=$(grep -c '^WARNING: ThreadSanitizer' "$log")
  count=$((count + n))
  echo "-- $relative: $n report(s)"
  grep '^SUMMARY: ThreadSanitizer' "$log" | sort | uniq -c
done < <(find "$LOGS" -name 'tsan.*' | sort)

echo "== $count ThreadSanitizer report(s); logs in $LOGS"
if [ ${#failures[@]} -gt 0 ]; then
  echo "== failed runs:"
  printf '  %s\n' "${failures[@]}"
fi
[ $count = 0 ] && [ ${#failures[@]} = 0 ]
