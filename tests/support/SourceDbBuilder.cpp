/*
 * Builds a Paradox source folder for tests: chained add, campus and omit calls fill the in-memory
 * db_ and the omitted set, write() has SourceDbWriter write everything, then deletes the omitted
 * tables. The default constructor claims a fresh temporary folder and sets it to be removed on
 * destruction; the other constructor creates the given folder if needed.
 */
#include "SourceDbBuilder.h"

#include <cstdlib>
#include <random>
#include <stdexcept>

#include "SourceDbWriter.h"

namespace tabulex::testsupport {

// The campus key prefixes the name, e.g. omit("Alumnos") on campus "Norte" makes write() delete
// Norte/Alumnos.DB.
CampusBuilder& CampusBuilder::omit(const std::string& table) {
  owner_.omit(key_ + "/" + table);
  return *this;
}

SourceDbBuilder::SourceDbBuilder() : removeOnExit_(true) {
  // create_directory says whether it made the folder, so a name already taken is never shared
  // (mkdtemp's promise, which Windows lacks).
  const std::filesystem::path temporary = std::filesystem::temp_directory_path();
  std::random_device random;
  // Up to 100 random names are tried; create_directory returns false for a name already taken.
  for (int attempt = 0; attempt < 100; ++attempt) {
    folder_ = temporary / ("tabulex-origen-" + std::to_string(random()));
    if (std::filesystem::create_directory(folder_)) return;
  }
  throw std::runtime_error("No se pudo crear una carpeta temporal en " + temporary.string());
}

SourceDbBuilder::SourceDbBuilder(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::filesystem::create_directories(folder_);
}

SourceDbBuilder::~SourceDbBuilder() {
  if (!removeOnExit_) return;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

SourceDbBuilder& SourceDbBuilder::addPlantel(sourcegen::Plantel row) {
  db_.planteles.push_back(std::move(row));
  return *this;
}

SourceDbBuilder& SourceDbBuilder::addMunicipio(sourcegen::Municipio row) {
  db_.municipios.push_back(std::move(row));
  return *this;
}

SourceDbBuilder& SourceDbBuilder::defaultFolder(std::string name) {
  db_.defaultFolder = std::move(name);
  return *this;
}

CampusBuilder& SourceDbBuilder::campus(const std::string& key) {
  auto found = campuses_.find(key);
  if (found == campuses_.end()) {
    sourcegen::CampusTables& tables = db_.campuses[key];
    found = campuses_.emplace(key, CampusBuilder(*this, key, tables)).first;
  }
  return found->second;
}

SourceDbBuilder& SourceDbBuilder::omit(const std::string& relativeTable) {
  omitted_.insert(relativeTable);
  return *this;
}

const std::filesystem::path& SourceDbBuilder::write(const std::string& password) {
  sourcegen::SourceDbWriter writer(folder_, password);
  writer.write(db_);
  // Omitted tables are written first and deleted after; a name with no file throws at the first
  // such name, after any earlier ones were already removed.
  for (const std::string& table : omitted_) {
    const auto path = folder_ / (table + ".DB");
    if (!std::filesystem::remove(path)) throw std::runtime_error("No hay tabla " + table + " que omitir");
  }
  return folder_;
}

std::string SourceDbBuilder::folderWithSlash() const { return folder_.string() + "/"; }

}  // namespace tabulex::testsupport
