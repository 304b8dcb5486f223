#pragma once
#include <map>
#include <string>
#include <vector>

#include "SourceRows.h"

namespace tabulex::sourcegen {

// The seven tables of one campus folder.
struct CampusTables {
  std::vector<AlumnoCurso> alumnosCursos;
  std::vector<Prospecto> prospectos;
  std::vector<Alumno> alumnos;
  std::vector<Autorizacion> autorizaciones;
  std::vector<Curso> cursos;
  std::vector<Especialidad> especialidades;
  std::vector<Area> areas;
};

// A whole source database: Planteles at the top, Municipios in the default
// folder, one folder of tables per campus key.
struct SourceDb {
  std::vector<Plantel> planteles;
  std::string defaultFolder = "KBLM";
  std::vector<Municipio> municipios;
  std::map<std::string, CampusTables> campuses;
};

}  // namespace tabulex::sourcegen
