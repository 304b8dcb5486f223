#include "SourceDbWriter.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace tabulex::sourcegen {

namespace {

// A campus key or the default folder's name becomes one folder level.
void checkFolderName(const std::string& name) {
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
  std::filesystem::create_directories(full.parent_path(), error);
  if (error)
    throw std::runtime_error("No se pudo crear la carpeta " + full.parent_path().string() + ": " + error.message());
  return full;
}

void clearWriterTraces(const std::filesystem::path& table) {
  // Header layout: field count at 0x21, version at 0x39, two pointers at
  // 0x30, an unused byte at 0x55 that pxlib leaves uninitialised; from
  // version 4 on the time of writing at 0x60 and the field
  // descriptors (2 bytes each) at 0x78 (0x58 before), followed by the table
  // name pointer and one name pointer per field.
  std::fstream file(table, std::ios::in | std::ios::out | std::ios::binary);
  std::vector<char> head(0x78);
  if (!file.read(head.data(), static_cast<std::streamsize>(head.size())))
    throw std::runtime_error("No se pudo releer la cabecera de " + table.string());
  const auto byte = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(head[at])); };
  const unsigned fields = byte(0x21) | byte(0x22) << 8;
  const std::size_t descriptors = byte(0x39) >= 5 ? 0x78 : 0x58;
  const std::vector<char> zeros(4 * (fields + 1), '\0');
  file.seekp(0x30);
  file.write(zeros.data(), 8);
  file.seekp(0x55);
  file.write(zeros.data(), 1);
  if (descriptors == 0x78) {
    file.seekp(0x60);
    file.write(zeros.data(), 4);
  }
  file.seekp(static_cast<std::streamoff>(descriptors + 2 * fields));
  file.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
  if (!file.flush()) throw std::runtime_error("No se pudo reescribir la cabecera de " + table.string());
}

}  // namespace tabulex::sourcegen
