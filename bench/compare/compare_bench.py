#!/usr/bin/python3
"""compare_bench.py BUILD_DIR [--enrolments N] [--runs R] [--cache DIR] [--sin-sqlite] [--sin-duckdb]

Measures Tabulex against the sqlite3 command-line program and, where node is
present, DuckDB (the npm package @duckdb/node-api, installed by this script into
its own folder under the cache, never into the project) on one generated campus:

  * whole process, the 33-line student query over the campus's dates, and over
    every date: tabulex-sql against sqlite3 on an indexed file of the same data;
  * in process: engine_bench's cold query (a new catalog) against DuckDB's query
    on the same tables already loaded in memory.

Runs alternate pair by pair on the same machine; figures are medians of R pairs
and each ratio is the median of the pair ratios. The generated data (campus,
TSV dumps, sqlite file, node modules) lives under the cache folder, default
~/.cache/tabulex-bench."""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

TABLES = ["AlumnosCursos", "Prospectos", "Alumnos", "Autorizaciones", "Cursos", "Especialidades", "Areas"]
INDEXES = [("Prospectos", "RegistroAlumno"), ("Alumnos", "Registro"), ("Autorizaciones", "Autorizacion"),
           ("Cursos", "Clave"), ("Especialidades", "Clave"), ("Areas", "Clave")]


def tabulex_query(engine_bench, k, d1, d2):
    """The student query exactly as engine_bench runs it (dates MM/DD/YYYY)."""
    return subprocess.run([engine_bench, ".", k, "--desde", d1, "--hasta", d2, "--sentencia"],
                          check=True, capture_output=True, text=True).stdout


def standard_query(k, d1, d2, edad):
    """The same statement for sqlite3 and DuckDB (ISO dates, standard quoting)."""
    return ("SELECT AlumnosCursos.RegistroAlumno, AlumnosCursos.Status, AlumnosCursos.CEscolaridad,"
            " AlumnosCursos.Autorizacion, Alumnos.fnacimiento, " + edad + " AS Edad,"
            " Alumnos.Sexo, Autorizaciones.CCurso, Autorizaciones.Finicio, Autorizaciones.FFin, Autorizaciones.TipoCurso,"
            " Prospectos.beca, Autorizaciones.NHoras, Cursos.Curso, Especialidades.Especialidad,"
            " Especialidades.Clave AS ClaveEspecialidad, Areas.Area, '" + k + "' AS plantel"
            " FROM AlumnosCursos"
            " LEFT JOIN Prospectos ON Prospectos.RegistroAlumno = AlumnosCursos.RegistroAlumno"
            " LEFT JOIN Alumnos ON Alumnos.Registro = AlumnosCursos.RegistroAlumno"
            " LEFT JOIN Autorizaciones ON AlumnosCursos.Autorizacion = Autorizaciones.Autorizacion"
            " LEFT JOIN Cursos ON Autorizaciones.CCurso = Cursos.Clave"
            " LEFT JOIN Especialidades ON Cursos.CEspecialidad = Especialidades.Clave"
            " LEFT JOIN Areas ON Especialidades.CArea = Areas.Clave"
            " WHERE ((Autorizaciones.Finicio >= '" + d1 + "' AND Autorizaciones.Finicio <= '" + d2 + "')"
            " OR (Autorizaciones.FFin >= '" + d1 + "' AND Autorizaciones.FFin <= '" + d2 + "'))"
            " AND Autorizaciones.Estado IN ('APARTADO', 'ACTIVO', 'TERMINADO')"
            " AND AlumnosCursos.Status IN ('ACREDITADO', 'NO ACREDITADO', 'BAJA', 'CURSO')"
            " ORDER BY AlumnosCursos.Autorizacion;\n")


def us_date(iso):
    y, m, d = iso.split("-")
    return f"{m}/{d}/{y}"


def timed(cmd, stdin=None, stdout=subprocess.DEVNULL):
    start = time.perf_counter()
    subprocess.run(cmd, stdin=stdin, stdout=stdout, check=True)
    return time.perf_counter() - start


def lines_of(cmd, stdin=None):
    out = subprocess.run(cmd, stdin=stdin, stdout=subprocess.PIPE, check=True).stdout
    return out.count(b"\n")


def prepare(args, tools):
    data = os.path.join(args.cache, f"demo-{args.enrolments}")
    if not os.path.isdir(data):
        print(f"generando el plantel de {args.enrolments} inscripciones en {data}", flush=True)
        subprocess.run([tools["demo"], "--salida", data + ".tmp", "--enrolments", str(args.enrolments),
                        "--hoy", args.today], check=True, stdout=subprocess.DEVNULL)
        os.rename(data + ".tmp", data)
    campus = next(n for n in sorted(os.listdir(data))
                  if os.path.isfile(os.path.join(data, n, "AlumnosCursos.DB")))
    tsv = os.path.join(data + "-tsv")
    if not os.path.isdir(tsv):
        os.makedirs(tsv + ".tmp", exist_ok=True)
        for t in TABLES:
            with open(os.path.join(tsv + ".tmp", t + ".tsv"), "wb") as f:
                subprocess.run([tools["sql"], data, f'Select * From "{campus}\\{t}"', "--password", args.password],
                               stdout=f, check=True)
        os.rename(tsv + ".tmp", tsv)
    db = data + ".sqlite"
    if not os.path.isfile(db):
        script = ".mode tabs\n" + "".join(f".import {os.path.join(tsv, t + '.tsv')} {t}\n" for t in TABLES)
        script += "".join(f"CREATE INDEX i_{t}_{c} ON {t}({c});\n" for t, c in INDEXES) + "ANALYZE;\n"
        subprocess.run(["sqlite3", db + ".tmp"], input=script.encode(), check=True)
        os.rename(db + ".tmp", db)
    return data, campus, tsv, db


def install_duckdb(cache):
    folder = os.path.join(cache, "duckdb-node")
    if not os.path.isdir(os.path.join(folder, "node_modules", "@duckdb", "node-api")):
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["npm", "install", "--no-audit", "--no-fund", "--prefix", folder, "@duckdb/node-api"],
                       check=True, stdout=subprocess.DEVNULL)
    script = os.path.join(folder, "duckdb_query.mjs")
    shutil.copyfile(os.path.join(os.path.dirname(os.path.abspath(__file__)), "duckdb_query.mjs"), script)
    return script


def pairwise(name, a, b, runs):
    """Runs a() and b() alternately; prints medians and the median ratio a/b."""
    ta, tb = [], []
    for i in range(runs):
        if i % 2:
            y = b(); x = a()
        else:
            x = a(); y = b()
        ta.append(x); tb.append(y)
    ratios = [x / y for x, y in zip(ta, tb)]
    print(f"{name}: tabulex {statistics.median(ta):.3f} s, referencia {statistics.median(tb):.3f} s, "
          f"cociente {statistics.median(ratios):.3f} (mediana de {runs} pares)", flush=True)
    return statistics.median(ratios)


def engine_cold(tools, data, campus, d1, d2, password):
    out = subprocess.run([tools["engine_bench"], data, campus, "--runs", "1", "--password", password, "--desde", us_date(d1),
                          "--hasta", us_date(d2)], stdout=subprocess.PIPE, check=True, text=True).stdout
    line = [l for l in out.splitlines() if l.startswith("consulta de alumnos")][0]
    return float(line.split("en frío ")[1].split(" s")[0])


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("build")
    p.add_argument("--enrolments", type=int, default=1000000)
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--cache", default=os.path.expanduser("~/.cache/tabulex-bench"))
    p.add_argument("--today", default="2015-12-31")
    p.add_argument("--desde", default="2015-09-01")
    p.add_argument("--hasta", default="2015-12-31")
    p.add_argument("--sin-duckdb", action="store_true")
    p.add_argument("--sin-sqlite", action="store_true", help="solo la comparación en proceso con DuckDB")
    p.add_argument("--password", default="kelpav7", help="contraseña de las tablas del plantel generado")
    args = p.parse_args()
    b = os.path.abspath(args.build)
    tools = {"demo": f"{b}/tools/demo/tabulex-demo", "sql": f"{b}/tools/sql/tabulex-sql",
             "engine_bench": f"{b}/bench/engine_bench"}
    for t in tools.values():
        if not os.access(t, os.X_OK):
            sys.exit(f"falta {t} (cmake --build {b} --target tabulex-demo tabulex-sql engine_bench)")
    os.makedirs(args.cache, exist_ok=True)
    data, campus, tsv, db = prepare(args, tools)
    print(f"plantel {campus} de {args.enrolments} inscripciones ({data})", flush=True)

    cases = [("ejemplo", args.desde, args.hasta), ("todas las fechas", "1900-01-01", "2100-12-31")]
    for name, d1, d2 in [] if args.sin_sqlite else cases:
        tq = tabulex_query(tools["engine_bench"], campus, us_date(d1), us_date(d2))
        sq = standard_query(campus, d1, d2, "(julianday(Autorizaciones.Finicio) - julianday(Alumnos.fnacimiento)) / 365")
        qfile = os.path.join(args.cache, "sqlite-query.sql")
        with open(qfile, "w") as f:
            f.write(sq)
        nt = lines_of([tools["sql"], data, tq, "--password", args.password]) - 1
        with open(qfile) as f:
            ns = lines_of(["sqlite3", "-bail", db], stdin=f)
        print(f"{name}: {nt} filas en tabulex-sql, {ns} en sqlite3", flush=True)

        def run_sqlite():
            with open(qfile) as f:
                return timed(["sqlite3", "-bail", db], stdin=f)
        pairwise(f"proceso completo, {name}, tabulex-sql / sqlite3", lambda: timed([tools["sql"], data, tq, "--password", args.password]),
                 run_sqlite, args.runs)

    if args.sin_duckdb or not shutil.which("node") or not shutil.which("npm"):
        print("DuckDB: sin node o npm, se omite")
        return
    script = install_duckdb(args.cache)
    for name, d1, d2 in cases:
        dq = standard_query(campus, d1, d2, "(Autorizaciones.Finicio - Alumnos.fnacimiento) / 365")
        qfile = os.path.join(args.cache, "duckdb-query.sql")
        with open(qfile, "w") as f:
            f.write(dq)
        duck = []

        def run_duck():
            out = subprocess.run(["node", script, tsv, qfile, "3"], stdout=subprocess.PIPE, check=True,
                                 text=True).stdout
            r = json.loads(out)
            duck.append(r)
            return statistics.median(r["times"])
        pairwise(f"en proceso, {name}, tabulex en frío / consulta de DuckDB en memoria",
                 lambda: engine_cold(tools, data, campus, d1, d2, args.password), run_duck, args.runs)
        print(f"  DuckDB: {duck[-1]['rows']} filas, carga de los TSV {statistics.median(d['load'] for d in duck):.3f} s",
              flush=True)


if __name__ == "__main__":
    main()
