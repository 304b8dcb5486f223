#pragma once
#include <string>
#include <vector>

namespace tabulex::sourcegen {

struct CatalogSpeciality {
  std::string name;
  std::vector<std::string> courses;
};

struct CatalogArea {
  std::string clave;
  std::string name;
  std::vector<CatalogSpeciality> specialities;
};

struct CatalogMunicipio {
  int estado;
  int clave;
  std::string name;
};

// The names the demo database is made of: a job-training institute's areas,
// specialities and courses, people's names and municipalities (upper case, as
// the institute's staff types them).
class DemoCatalog {
 public:
  static const std::vector<CatalogArea>& areas();
  static const std::vector<std::string>& femaleNames();
  static const std::vector<std::string>& maleNames();
  static const std::vector<std::string>& surnames();
  static const std::vector<CatalogMunicipio>& municipios();
};

}  // namespace tabulex::sourcegen
