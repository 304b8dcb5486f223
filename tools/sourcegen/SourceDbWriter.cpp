/*
 * Writes a SourceDb to Paradox table files under the writer's folder. write does Planteles first,
 * then Municipios in the default folder, then each campus in the map's key order. Every table goes
 * through writeTable, which calls prepare to create the parent folder and then adds the relative
 * path and row count to written_. A campus key that fails the name check throws runtime_error, and
 * any tables written before it stay on disk.
 */
#include "SourceDbWriter.h"

#include <stdexcept>
#include <vector>

#include "storage/Utf8Path.h"

namespace tabulex::sourcegen {

namespace {

// A campus key or the default folder's name becomes one folder level.
void checkFolderName(const std::string& name) {
  // Keeps each name to one folder level: "..", "PL/01" and "C:" all throw, so nothing is written
  // outside the layout.
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\:") != std::string::npos)
    throw std::runtime_error("El nombre de carpeta \"" + name + "\" no es válido para una base de origen");
}

template <class Row>
std::filesystem::path inFolder(const std::string& folder) {
  checkFolderName(folder);
  return std::filesystem::path(folder) / tableFileName(TableOf<Row>::name());
}

}  // namespace

SourceDbWriter::SourceDbWriter(std::filesystem::path folder, std::string password)
    : folder_(std::move(folder)), password_(std::move(password)) {}

void SourceDbWriter::write(const SourceDb& db) {
  writePlanteles(db.planteles);
  writeMunicipios(db.defaultFolder, db.municipios);
  for (const auto& [key, tables] : db.campuses) writeCampus(key, tables);
}

void SourceDbWriter::writePlanteles(const std::vector<Plantel>& rows) {
  writeTable(tableFileName(TableOf<Plantel>::name()), rows);
}

void SourceDbWriter::writeMunicipios(const std::string& defaultFolder, const std::vector<Municipio>& rows) {
  writeTable(inFolder<Municipio>(defaultFolder), rows);
}

void SourceDbWriter::writeCampus(const std::string& key, const CampusTables& t) {
  writeTable(inFolder<AlumnoCurso>(key), t.alumnosCursos);
  writeTable(inFolder<Prospecto>(key), t.prospectos);
  writeTable(inFolder<Alumno>(key), t.alumnos);
  writeTable(inFolder<Autorizacion>(key), t.autorizaciones);
  writeTable(inFolder<Curso>(key), t.cursos);
  writeTable(inFolder<Especialidad>(key), t.especialidades);
  writeTable(inFolder<Area>(key), t.areas);
}

std::filesystem::path SourceDbWriter::prepare(const std::filesystem::path& relative) const {
  const std::filesystem::path full = folder_ / relative;
  std::error_code error;
  // The error_code form reports a failure here instead of throwing. A folder that already exists
  // is not an error.
  std::filesystem::create_directories(full.parent_path(), error);
  if (error)
    throw std::runtime_error("No se pudo crear la carpeta " + engine::utf8String(full.parent_path()) + ": " + error.message());
  return full;
}

}  // namespace tabulex::sourcegen
