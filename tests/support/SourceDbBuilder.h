#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "SourceDb.h"
#include "SourceSchema.h"

namespace tabulex::testsupport {

class SourceDbBuilder;

// The tables of one campus folder of a SourceDbBuilder, filled row by row.
class CampusBuilder {
 public:
  CampusBuilder& addAlumnoCurso(sourcegen::AlumnoCurso row) { return add(tables_.alumnosCursos, std::move(row)); }
  CampusBuilder& addProspecto(sourcegen::Prospecto row) { return add(tables_.prospectos, std::move(row)); }
  CampusBuilder& addAlumno(sourcegen::Alumno row) { return add(tables_.alumnos, std::move(row)); }
  CampusBuilder& addAutorizacion(sourcegen::Autorizacion row) { return add(tables_.autorizaciones, std::move(row)); }
  CampusBuilder& addCurso(sourcegen::Curso row) { return add(tables_.cursos, std::move(row)); }
  CampusBuilder& addEspecialidad(sourcegen::Especialidad row) { return add(tables_.especialidades, std::move(row)); }
  CampusBuilder& addArea(sourcegen::Area row) { return add(tables_.areas, std::move(row)); }
  // Leaves one of the seven tables out of the folder ("Cursos").
  CampusBuilder& omit(const std::string& table);

  sourcegen::CampusTables& tables() { return tables_; }

 private:
  friend class SourceDbBuilder;
  CampusBuilder(SourceDbBuilder& owner, std::string key, sourcegen::CampusTables& tables)
      : owner_(owner), key_(std::move(key)), tables_(tables) {}
  template <class Row>
  CampusBuilder& add(std::vector<Row>& rows, Row row) {
    rows.push_back(std::move(row));
    return *this;
  }

  SourceDbBuilder& owner_;
  std::string key_;
  sourcegen::CampusTables& tables_;
};

// Writes a tiny source database for a test: Planteles, the default folder
// with Municipios and the campus folders with their seven tables, each with
// exactly the rows given (tables without rows are written empty).
//
//   SourceDbBuilder b;                         // fresh temporary folder
//   b.addPlantel({"PL07", "14EIC0007", "PL", "Plantel Zapopan", 14, 120});
//   b.addMunicipio({14, 120, "Zapopan"});
//   b.campus("PL07").addAlumnoCurso({"0700000001", "1507000001", "ACREDITADO", 3});
//   b.write();                                 // password "kelpav7"; "" for plain tables
class SourceDbBuilder {
 public:
  // A new folder under the system's temporary folder, removed with the builder.
  SourceDbBuilder();
  // The given folder (created when missing), left in place.
  explicit SourceDbBuilder(std::filesystem::path folder);
  ~SourceDbBuilder();
  SourceDbBuilder(const SourceDbBuilder&) = delete;
  SourceDbBuilder& operator=(const SourceDbBuilder&) = delete;

  SourceDbBuilder& addPlantel(sourcegen::Plantel row);
  SourceDbBuilder& addMunicipio(sourcegen::Municipio row);
  // Name of the default folder that holds Municipios ("KBLM" unless changed).
  SourceDbBuilder& defaultFolder(std::string name);
  // The campus folder `key`, created empty on first use.
  CampusBuilder& campus(const std::string& key);
  // Leaves a table out: "Planteles", "KBLM/Municipios", "PL07/Cursos".
  SourceDbBuilder& omit(const std::string& relativeTable);

  // Writes (or rewrites) every table; returns the source folder.
  const std::filesystem::path& write(const std::string& password = sourcegen::kDefaultPassword);

  const std::filesystem::path& folder() const { return folder_; }
  // The source folder with a trailing "/", as the session's database name.
  std::string folderWithSlash() const;
  sourcegen::SourceDb& db() { return db_; }

 private:
  std::filesystem::path folder_;
  bool removeOnExit_ = false;
  sourcegen::SourceDb db_;
  std::map<std::string, CampusBuilder> campuses_;
  std::set<std::string> omitted_;
};

}  // namespace tabulex::testsupport
