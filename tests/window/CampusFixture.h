#pragma once
#include <memory>

#include "Query.h"
#include "Session.h"
#include "SourceDbBuilder.h"
#include "TFBase.h"

namespace tabulex::windowtest {

// A source database with one campus, PL07: three authorizations (the third
// cancelled), four enrolments, one student without an Alumnos row.
inline void buildCampus(testsupport::SourceDbBuilder& db) {
  using namespace tabulex::sourcegen;
  db.addPlantel({"PL07", "14EIC0007", "PL", "Plantel Zapopan", 14, 120});
  db.addMunicipio({14, 120, "Zapopan"});
  testsupport::CampusBuilder& c = db.campus("PL07");
  c.addAutorizacion({"A1", "ACTIVO", PxDate{2015, 9, 10}, PxDate{2015, 11, 30}, "XCCO12", 2, 40.0})
      .addAutorizacion({"A2", "TERMINADO", PxDate{2015, 10, 1}, PxDate{2015, 12, 15}, "EBC001", 4, 60.5})
      .addAutorizacion({"A3", "CANCELADO", PxDate{2015, 10, 1}, PxDate{2015, 12, 15}, "XCCO12", 2, 40.0})
      .addCurso({"XCCO12", "Soldadura, nivel básico", "ES1"})
      .addCurso({"EBC001", "Cocina mexicana", "ES2"})
      .addEspecialidad({"ES1", "Soldadura", "AR1"})
      .addEspecialidad({"ES2", "Gastronomía", "AR2"})
      .addArea({"AR1", "Metalmecánica"})
      .addArea({"AR2", "Turismo"})
      .addAlumno({"R1", "Juan Pérez", PxDate{1990, 5, 1}, "M"})
      .addAlumno({"R2", "Ana López", PxDate{2000, 1, 1}, "F"})
      .addProspecto({"R1", "Juan Pérez", 50})
      .addProspecto({"R2", "Ana López", 0})
      .addProspecto({"R3", "Luis Díaz", 100})
      .addAlumnoCurso({"R1", "A1", "ACREDITADO", 3, std::nullopt})
      .addAlumnoCurso({"R2", "A1", "BAJA", 5, std::nullopt})
      .addAlumnoCurso({"R3", "A2", "CURSO", 8, std::nullopt})
      .addAlumnoCurso({"R1", "A3", "ACREDITADO", 3, std::nullopt});
  db.write();
}

// The run's session "MiSesion" opened over `db` with the institute's password,
// and a results window whose student query names it and the source folder, as
// the filter window hands them over. A code page chosen on the session before
// this call is kept.
inline std::unique_ptr<TFBase> resultsWindowOver(data::Session& session, const testsupport::SourceDbBuilder& db) {
  session.setSessionName(QStringLiteral("MiSesion"));
  session.setActive(true);
  session.AddPassword(QStringLiteral("kelpav7"));
  auto window = std::make_unique<TFBase>(nullptr);
  window->QAlumnos().setSessionName(QStringLiteral("MiSesion"));
  window->QAlumnos().setDatabaseName(QString::fromStdString(db.folderWithSlash()));
  return window;
}

}  // namespace tabulex::windowtest
