// engine_bench SOURCE_FOLDER CAMPUS_KEY [--password P] [--desde MM/DD/YYYY]
//              [--hasta MM/DD/YYYY] [--runs N] [--default D] [--solo-caliente]
// Times the campus list query and the student query text (the 33-line form
// with "Inscritos" and "Acreditados", start-up states and statuses) over a
// source folder such as the one `tabulex-demo --enrolments 1000000` writes:
// cold (a new catalog: tables read from disk) and warm (tables cached), the
// median of N runs each, then the peak resident memory of the process.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Engine.h"
#include "EngineError.h"

using tabulex::engine::Catalog;
using tabulex::engine::Engine;

namespace {

std::string campusQuery(const std::string& defaultFolder) {
  return "Select\n Planteles.ClaveCorta \n,Planteles.Clave\n,Planteles.CTipo\n,Municipios.Municipio\nFrom Planteles\n"
         "Left Join \"" + defaultFolder + "\\Municipios\" on (Planteles.CEstado=Municipios.CEstado)and(Planteles.CMunicipio=Municipios.Clave)";
}

std::string studentQuery(const std::string& k, const std::string& d1, const std::string& d2) {
  return "Select\nAlumnosCursos.registroAlumno\n,AlumnosCursos.Status\n,AlumnosCursos.CEscolaridad\n"
         ",AlumnosCursos.Autorizacion\n,Alumnos.fnacimiento\n,(autorizaciones.Finicio-Alumnos.fnacimiento)/365 as Edad\n"
         ",Alumnos.Sexo\n,autorizaciones.CCurso\n,autorizaciones.Finicio\n,autorizaciones.FFin\n,autorizaciones.TipoCurso\n"
         ",Prospectos.beca\n,autorizaciones.NHoras\n,Cursos.Curso\n,especialidades.Especialidad\n"
         ",Especialidades.Clave As ClaveEspecialidad\n,Areas.Area\n,\"" + k + "\" as plantel\n"
         "From \"" + k + "\\AlumnosCursos\"\n"
         "left join \"" + k + "\\Prospectos\" on Prospectos.RegistroAlumno = AlumnosCursos.RegistroAlumno\n"
         "left join \"" + k + "\\Alumnos\" on Alumnos.Registro = AlumnosCursos.RegistroAlumno\n"
         "left join \"" + k + "\\Autorizaciones\" on AlumnosCursos.Autorizacion=Autorizaciones.Autorizacion\n"
         "left join \"" + k + "\\Cursos\" on Autorizaciones.CCurso=Cursos.Clave\n"
         "left join \"" + k + "\\Especialidades\" on Cursos.CEspecialidad=Especialidades.Clave\n"
         "left join \"" + k + "\\Areas\" on Especialidades.CArea=Areas.Clave\n"
         "where\n"
         "( ( (Autorizaciones.Finicio >='" + d1 + "') and (Autorizaciones.Finicio <='" + d2 + "') ) or "
         "( (Autorizaciones.FFin >='" + d1 + "') and (Autorizaciones.FFin <='" + d2 + "') ) ) \n"
         " and \n"
         "( Autorizaciones.Estado in ( \"APARTADO\", \"ACTIVO\", \"TERMINADO\") )\n"
         " and \n"
         "( AlumnosCursos.Status in (\"ACREDITADO\", \"NO ACREDITADO\", \"BAJA\", \"CURSO\") )\n"
         "Order by Autorizacion";
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Processor time of this process (user + system): on a shared machine the
// wall clock also counts the time others held the processors.
double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Timing {
  double cold = 0;
  double warm = 0;
  double coldCpu = 0;
  double warmCpu = 0;
  std::size_t rows = 0;
};

Timing measure(const std::string& folder, const std::string& sql, const std::vector<std::string>& passwords, int runs,
               bool warmOnly) {
  Timing t;
  std::vector<double> cold{0}, warm, coldCpu{0}, warmCpu;
  if (!warmOnly) {
    cold.clear();
    coldCpu.clear();
  }
  for (int i = 0; i < runs && !warmOnly; ++i) {
    const Engine fresh(std::make_shared<Catalog>());
    const double cpu = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const auto result = fresh.execute(folder, sql, passwords);
    cold.push_back(seconds(std::chrono::steady_clock::now() - start));
    coldCpu.push_back(cpuSeconds() - cpu);
    t.rows = result->rowCount;
  }
  const Engine cached(std::make_shared<Catalog>());
  cached.execute(folder, sql, passwords);
  for (int i = 0; i < runs; ++i) {
    const double cpu = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const auto result = cached.execute(folder, sql, passwords);
    t.rows = result->rowCount;
    warm.push_back(seconds(std::chrono::steady_clock::now() - start));
    warmCpu.push_back(cpuSeconds() - cpu);
  }
  t.cold = median(cold);
  t.warm = median(warm);
  t.coldCpu = median(coldCpu);
  t.warmCpu = median(warmCpu);
  return t;
}

void report(const char* what, const Timing& t, int runs) {
  std::printf("%s: %zu filas; mediana de %d: en frío %.3f s (cpu %.3f s), en caliente %.3f s (cpu %.3f s)\n", what,
              t.rows, runs, t.cold, t.coldCpu, t.warm, t.warmCpu);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::string> positional;
  std::vector<std::string> passwords;
  std::string d1 = "09/01/2015", d2 = "12/31/2015", defaultFolder = "KBLM";
  int runs = 5;
  bool warmOnly = false, printOnly = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--password" && hasValue) passwords.push_back(args[++i]);
    else if (a == "--desde" && hasValue) d1 = args[++i];
    else if (a == "--hasta" && hasValue) d2 = args[++i];
    else if (a == "--default" && hasValue) defaultFolder = args[++i];
    else if (a == "--solo-caliente") warmOnly = true;
    else if (a == "--sentencia") printOnly = true;
    else if (a == "--runs" && hasValue) runs = std::max(1, std::atoi(args[++i].c_str()));
    else positional.push_back(a);
  }
  if (positional.size() != 2) {
    std::fprintf(stderr,
                 "Uso: engine_bench CARPETA_ORIGEN CLAVE_PLANTEL [--password P] [--desde MM/DD/AAAA] "
                 "[--hasta MM/DD/AAAA] [--runs N] [--default D] [--solo-caliente] [--sentencia]\n");
    return 2;
  }
  // The student query alone, for the comparison benchmark to run elsewhere.
  if (printOnly) {
    std::fputs(studentQuery(positional[1], d1, d2).c_str(), stdout);
    return 0;
  }
  if (passwords.empty()) passwords.push_back("kelpav7");
  std::string folder = positional[0];
  if (folder.back() != '/') folder += '/';
  try {
    const Timing campus = measure(folder, campusQuery(defaultFolder), passwords, runs, warmOnly);
    report("consulta de planteles", campus, runs);
    const Timing student = measure(folder, studentQuery(positional[1], d1, d2), passwords, runs, warmOnly);
    report(("consulta de alumnos (" + d1 + "-" + d2 + ")").c_str(), student, runs);
  } catch (const tabulex::engine::EngineError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("memoria máxima: %.1f MB\n", usage.ru_maxrss / 1024.0);
  return 0;
}
