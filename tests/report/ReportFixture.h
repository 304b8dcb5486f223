#pragma once
// A small institute of three campuses for the report tests: shared course
// codes (so the institute's services add up across campuses), a course of
// each service type, authorizations inside and outside the period and in a
// state that does not count, students of both sexes across every age bracket
// and schooling level, and the odd values (lower-case status, empty
// schooling, no scholarship row).
#include <random>
#include <string>
#include <vector>

#include "SourceDbBuilder.h"

namespace tabulex::reporttest {

inline const std::vector<std::string>& campusKeys() {
  static const std::vector<std::string> keys = {"PL01", "PL02", "PL03"};
  return keys;
}

inline void fillCampus(testsupport::SourceDbBuilder& b, const std::string& key, int number) {
  using sourcegen::PxDate;
  testsupport::CampusBuilder& c = b.campus(key);
  std::mt19937 rng(1000 + number);
  auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };

  struct CourseDef {
    std::string clave;
    int tipo;
  };
  // Shared across campuses; the last one is the campus's own. "xcco..." in
  // lower case is a different course code, and a different service type.
  std::vector<CourseDef> courses = {{"XCCO-101", 2}, {"EBC-202", 2}, {"XCCO-303", 4}, {"EBC-404", 4},
                                    {"CAE-505", 1},  {"ESP-606", 3}, {"CE-" + key, 0}};
  if (number == 2) courses.push_back({"xcco-101", 2});
  // The same course code in another case: one service row for the institute.
  if (number == 1) courses.push_back({"XCCO-a1", 2});
  if (number == 3) courses.push_back({"XCCO-A1", 2});
  c.addArea({"A1", "Área uno"}).addArea({"A2", "Área dos"});
  c.addEspecialidad({"E1", "Especialidad uno", "A1"}).addEspecialidad({"E2", "Especialidad dos", "A2"});
  for (std::size_t i = 0; i < courses.size(); ++i)
    c.addCurso({courses[i].clave, "Curso " + courses[i].clave, i % 2 ? "E1" : "E2"});

  const char* estados[] = {"ACTIVO", "TERMINADO", "APARTADO", "CANCELADO"};
  std::vector<std::string> auths;
  for (std::size_t i = 0; i < courses.size(); ++i) {
    for (int g = 0; g < 2 + number % 2; ++g) {
      const std::string a = key.substr(2) + "A" + std::to_string(i) + std::to_string(g);
      const int month = 8 + pick(6);  // August to January of the next year: some outside the period
      const PxDate start{month > 12 ? 2016 : 2015, month > 12 ? month - 12 : month, 1 + pick(28)};
      const PxDate end{start.year + (start.month == 12 ? 1 : 0), start.month == 12 ? 1 : start.month + 1, 15};
      c.addAutorizacion({a, estados[pick(4)], start, end, courses[i].clave, courses[i].tipo, 20.0 + 10 * pick(5) + 0.5});
      auths.push_back(a);
    }
  }

  const char* statuses[] = {"ACREDITADO", "NO ACREDITADO", "BAJA", "CURSO", "acreditado"};
  const char* sexes[] = {"M", "F", "m", "MASCULINO", "F"};
  for (int s = 0; s < 60; ++s) {
    const std::string reg = key + std::to_string(100000 + s);
    const int age = 12 + (s * 7) % 60;  // every bracket
    c.addAlumno({reg, "ALUMNO " + std::to_string(s), PxDate{2015 - age, 1 + s % 12, 1 + s % 28}, sexes[pick(5)]});
    if (s % 9 != 4) c.addProspecto({reg, "ALUMNO " + std::to_string(s), (s % 3) ? std::optional<int>(s % 4 * 50) : std::nullopt});
    for (int k = 0; k < 1 + s % 2; ++k) {
      std::optional<int> esco = pick(10);
      if (s % 11 == 3) esco.reset();
      c.addAlumnoCurso({reg, auths[static_cast<std::size_t>(pick(static_cast<int>(auths.size())))], statuses[pick(5)], esco,
                        std::nullopt});
    }
  }
}

// Writes the institute: Planteles with the three campuses, Municipios and
// every campus folder. `password` "" writes plain tables.
inline void fillInstitute(testsupport::SourceDbBuilder& b) {
  b.addMunicipio({14, 120, "Zapopan"});
  int number = 1;
  for (const std::string& key : campusKeys()) {
    b.addPlantel({key, "14EIC000" + std::to_string(number), "PL", "Plantel " + key, 14, 120});
    fillCampus(b, key, number++);
  }
}

}  // namespace tabulex::reporttest
