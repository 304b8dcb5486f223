#pragma once
#include <optional>
#include <string>

#include "ParadoxWriter.h"

namespace tabulex::sourcegen {

using pxwrite::PxDate;

// One row per struct, one struct per table of a source database. An empty text
// is stored as a blank (null) field, as Paradox makes no difference between them;
// an empty optional is a null number or date.

struct Plantel {
  std::string claveCorta;  // campus key, also the name of the campus folder
  std::string clave;
  std::string ctipo;
  std::string nombre;
  std::optional<int> cestado;
  std::optional<int> cmunicipio;
};

struct Municipio {
  std::optional<int> cestado;
  std::optional<int> clave;
  std::string municipio;
};

struct AlumnoCurso {
  std::string registroAlumno;
  std::string autorizacion;
  std::string status;
  std::optional<int> cescolaridad;
  std::optional<double> calificacion;
};

struct Prospecto {
  std::string registroAlumno;
  std::string nombre;
  std::optional<int> beca;
};

struct Alumno {
  std::string registro;
  std::string nombre;
  std::optional<PxDate> fnacimiento;
  std::string sexo;
};

struct Autorizacion {
  std::string autorizacion;
  std::string estado;
  std::optional<PxDate> finicio;
  std::optional<PxDate> ffin;
  std::string ccurso;
  std::optional<int> tipoCurso;
  std::optional<double> nhoras;
};

struct Curso {
  std::string clave;
  std::string curso;
  std::string cespecialidad;
};

struct Especialidad {
  std::string clave;
  std::string especialidad;
  std::string carea;
};

struct Area {
  std::string clave;
  std::string area;
};

}  // namespace tabulex::sourcegen
