/*
 * For each row struct, gives its table name, its Paradox field list, and the values of one row in
 * that field order. Each fields() list is built once in a function-local static and returned by
 * reference on every call. Each values() lists one entry per field, in the order fields() gives.
 * The four helpers turn an empty text or an empty optional into monostate, which is a null field.
 */
#include "SourceSchema.h"

namespace tabulex::sourcegen {

using pxwrite::PxField;
using pxwrite::PxValue;

namespace {

// Empty text and missing numbers or dates become null fields.
PxValue text(const std::string& value) {
  // Only the zero-length string becomes null. A text made of spaces is stored as it is.
  if (value.empty()) return std::monostate{};
  return value;
}

PxValue whole(const std::optional<int>& value) {
  if (!value) return std::monostate{};
  // The int is widened to int64 without a range check, even for the two-byte 'S' fields.
  return static_cast<std::int64_t>(*value);
}

PxValue number(const std::optional<double>& value) {
  if (!value) return std::monostate{};
  return *value;
}

PxValue date(const std::optional<PxDate>& value) {
  if (!value) return std::monostate{};
  return *value;
}

}  // namespace

const char* TableOf<Plantel>::name() { return "Planteles"; }
const std::vector<PxField>& TableOf<Plantel>::fields() {
  // Each field is a name, a Paradox type code and a size: 'A' is text of that width, 'S' a
  // two-byte short, 'N' an eight-byte number and 'D' a four-byte date.
  static const std::vector<PxField> f{{"ClaveCorta", 'A', 4}, {"Clave", 'A', 10}, {"CTipo", 'A', 2},
                                      {"Nombre", 'A', 60},    {"CEstado", 'S', 2}, {"CMunicipio", 'S', 2}};
  return f;
}
std::vector<PxValue> TableOf<Plantel>::values(const Plantel& r) {
  // Listed in the same order as the fields above, from ClaveCorta to CMunicipio.
  return {text(r.claveCorta), text(r.clave), text(r.ctipo), text(r.nombre), whole(r.cestado), whole(r.cmunicipio)};
}

const char* TableOf<Municipio>::name() { return "Municipios"; }
const std::vector<PxField>& TableOf<Municipio>::fields() {
  static const std::vector<PxField> f{{"CEstado", 'S', 2}, {"Clave", 'S', 2}, {"Municipio", 'A', 60}};
  return f;
}
std::vector<PxValue> TableOf<Municipio>::values(const Municipio& r) {
  return {whole(r.cestado), whole(r.clave), text(r.municipio)};
}

const char* TableOf<AlumnoCurso>::name() { return "AlumnosCursos"; }
const std::vector<PxField>& TableOf<AlumnoCurso>::fields() {
  // Calificacion is 'N', so a grade such as 8.5 keeps its fraction. CEscolaridad stays whole.
  static const std::vector<PxField> f{{"RegistroAlumno", 'A', 10}, {"Autorizacion", 'A', 10}, {"Status", 'A', 15},
                                      {"CEscolaridad", 'S', 2},    {"Calificacion", 'N', 8}};
  return f;
}
std::vector<PxValue> TableOf<AlumnoCurso>::values(const AlumnoCurso& r) {
  return {text(r.registroAlumno), text(r.autorizacion), text(r.status), whole(r.cescolaridad),
          number(r.calificacion)};
}

const char* TableOf<Prospecto>::name() { return "Prospectos"; }
const std::vector<PxField>& TableOf<Prospecto>::fields() {
  static const std::vector<PxField> f{{"RegistroAlumno", 'A', 10}, {"Nombre", 'A', 60}, {"beca", 'S', 2}};
  return f;
}
std::vector<PxValue> TableOf<Prospecto>::values(const Prospecto& r) {
  return {text(r.registroAlumno), text(r.nombre), whole(r.beca)};
}

// Sexo is wider than one letter so that test databases can hold texts such as
// "MASCULINO", which the summaries must count as not male.
const char* TableOf<Alumno>::name() { return "Alumnos"; }
const std::vector<PxField>& TableOf<Alumno>::fields() {
  static const std::vector<PxField> f{
      {"Registro", 'A', 10}, {"Nombre", 'A', 60}, {"fnacimiento", 'D', 4}, {"Sexo", 'A', 10}};
  return f;
}
std::vector<PxValue> TableOf<Alumno>::values(const Alumno& r) {
  return {text(r.registro), text(r.nombre), date(r.fnacimiento), text(r.sexo)};
}

const char* TableOf<Autorizacion>::name() { return "Autorizaciones"; }
const std::vector<PxField>& TableOf<Autorizacion>::fields() {
  // Finicio and FFin are nullable independently, so a row may lack either date.
  static const std::vector<PxField> f{{"Autorizacion", 'A', 10}, {"Estado", 'A', 10}, {"Finicio", 'D', 4},
                                      {"FFin", 'D', 4},          {"CCurso", 'A', 20}, {"TipoCurso", 'S', 2},
                                      {"NHoras", 'N', 8}};
  return f;
}
std::vector<PxValue> TableOf<Autorizacion>::values(const Autorizacion& r) {
  return {text(r.autorizacion), text(r.estado),     date(r.finicio),  date(r.ffin),
          text(r.ccurso),       whole(r.tipoCurso), number(r.nhoras)};
}

const char* TableOf<Curso>::name() { return "Cursos"; }
const std::vector<PxField>& TableOf<Curso>::fields() {
  // Clave is 20 wide, like CCurso in Autorizaciones, and CEspecialidad is 15 wide, like
  // Especialidades' Clave, so each linking code fits at both ends.
  static const std::vector<PxField> f{{"Clave", 'A', 20}, {"Curso", 'A', 100}, {"CEspecialidad", 'A', 15}};
  return f;
}
std::vector<PxValue> TableOf<Curso>::values(const Curso& r) {
  return {text(r.clave), text(r.curso), text(r.cespecialidad)};
}

const char* TableOf<Especialidad>::name() { return "Especialidades"; }
const std::vector<PxField>& TableOf<Especialidad>::fields() {
  // CArea is 5 wide, the same as Clave in Areas.
  static const std::vector<PxField> f{{"Clave", 'A', 15}, {"Especialidad", 'A', 50}, {"CArea", 'A', 5}};
  return f;
}
std::vector<PxValue> TableOf<Especialidad>::values(const Especialidad& r) {
  return {text(r.clave), text(r.especialidad), text(r.carea)};
}

const char* TableOf<Area>::name() { return "Areas"; }
const std::vector<PxField>& TableOf<Area>::fields() {
  static const std::vector<PxField> f{{"Clave", 'A', 5}, {"Area", 'A', 40}};
  return f;
}
std::vector<PxValue> TableOf<Area>::values(const Area& r) { return {text(r.clave), text(r.area)}; }

const std::vector<std::string>& campusTableNames() {
  // Follows the member order of CampusTables. Planteles and Municipios are not campus tables and
  // are left out.
  static const std::vector<std::string> names{
      TableOf<AlumnoCurso>::name(), TableOf<Prospecto>::name(), TableOf<Alumno>::name(),
      TableOf<Autorizacion>::name(), TableOf<Curso>::name(), TableOf<Especialidad>::name(),
      TableOf<Area>::name()};
  return names;
}

// Appends the suffix to any name without checking it, so folder checks stay with the caller.
std::string tableFileName(const std::string& table) { return table + ".DB"; }

}  // namespace tabulex::sourcegen
