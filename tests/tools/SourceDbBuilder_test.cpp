/*
 * Checks that SourceDbBuilder writes exactly the rows it is given, leaves out omitted tables,
 * removes its temporary folder and rejects campus keys that cannot be folder names. fillCampus
 * builds the single campus PL07 with two enrolments: one linked through every table, and one with
 * nulls and no Prospectos row. kStudentQuery left-joins all seven tables, so each value in the
 * result traces back to one given row.
 */
#include <gtest/gtest.h>

#include "Engine.h"
#include "EngineError.h"
#include "ParadoxReader.h"
#include "SourceDbBuilder.h"

using namespace tabulex;
using testsupport::SourceDbBuilder;

namespace {

// Tables are named as quoted campus-folder and table pairs separated by a backslash. Edad is the
// day difference divided by 365.
const char* const kStudentQuery =
    "Select AlumnosCursos.registroAlumno, AlumnosCursos.Status, AlumnosCursos.CEscolaridad,"
    " (autorizaciones.Finicio-Alumnos.fnacimiento)/365 as Edad, Alumnos.Sexo, Prospectos.beca,"
    " autorizaciones.NHoras, Cursos.Curso, Areas.Area, AlumnosCursos.Autorizacion\n"
    "From \"PL07\\AlumnosCursos\"\n"
    "left join \"PL07\\Prospectos\" on Prospectos.RegistroAlumno = AlumnosCursos.RegistroAlumno\n"
    "left join \"PL07\\Alumnos\" on Alumnos.Registro = AlumnosCursos.RegistroAlumno\n"
    "left join \"PL07\\Autorizaciones\" on AlumnosCursos.Autorizacion=Autorizaciones.Autorizacion\n"
    "left join \"PL07\\Cursos\" on Autorizaciones.CCurso=Cursos.Clave\n"
    "left join \"PL07\\Especialidades\" on Cursos.CEspecialidad=Especialidades.Clave\n"
    "left join \"PL07\\Areas\" on Especialidades.CArea=Areas.Clave\n"
    "Order by Autorizacion";

void fillCampus(SourceDbBuilder& b) {
  // Plantel and Municipio share the numbers 14 and 120, so the builder holds a matching
  // municipality row.
  b.addPlantel({"PL07", "14EIC0007", "PL", "Plantel Zapopan", 14, 120}).addMunicipio({14, 120, "Zapopan"});
  b.campus("PL07")
      .addAlumnoCurso({"0700000001", "1507000001", "ACREDITADO", 3, 9.5})
      .addAlumnoCurso({"0700000002", "1507000001", "NO ACREDITADO", std::nullopt, std::nullopt})
      .addProspecto({"0700000001", "PÉREZ LÓPEZ ANA", 50})
      .addAlumno({"0700000001", "PÉREZ LÓPEZ ANA", sourcegen::PxDate{1995, 9, 1}, "F"})
      .addAlumno({"0700000002", "RUIZ DÍAZ JOSÉ", sourcegen::PxDate{1990, 1, 1}, "MASCULINO"})
      .addAutorizacion({"1507000001", "TERMINADO", sourcegen::PxDate{2015, 9, 1}, sourcegen::PxDate{2015, 12, 4},
                        "CCO-GAS-0101", 2, 40.5})
      .addCurso({"CCO-GAS-0101", "Cocina mexicana", "GAS-01"})
      .addEspecialidad({"GAS-01", "Cocina", "GAS"})
      .addArea({"GAS", "Gastronomía"});
}

}  // namespace

TEST(SourceDbBuilder, WritesExactlyTheGivenRows) {
  SourceDbBuilder b;
  fillCampus(b);
  b.write();
  // write() used the default password, so "kelpav7" opens every table.
  const auto result = engine::Engine().execute(b.folderWithSlash(), kStudentQuery, {"kelpav7"});
  ASSERT_EQ(result->rowCount, 2u);
  const auto text = [&](const char* name, std::size_t row) {
    return std::string(result->columns[static_cast<std::size_t>(result->columnIndex(name))].textAt(row));
  };
  const auto& esco = result->columns[static_cast<std::size_t>(result->columnIndex("CEscolaridad"))];
  const auto& beca = result->columns[static_cast<std::size_t>(result->columnIndex("beca"))];
  const auto& edad = result->columns[static_cast<std::size_t>(result->columnIndex("Edad"))];
  const auto& horas = result->columns[static_cast<std::size_t>(result->columnIndex("NHoras"))];
  // Rows keep the enrolment table's order under the stable sort.
  EXPECT_EQ(text("registroAlumno", 0), "0700000001");
  EXPECT_EQ(text("Status", 0), "ACREDITADO");
  EXPECT_EQ(esco.intAt(0), 3);
  EXPECT_EQ(beca.intAt(0), 50);
  // 20 years of 365 days plus the leap days of 1996, 2000, 2004, 2008 and 2012 give 7305 days, so
  // Edad is about 20.0137.
  EXPECT_NEAR(edad.floatAt(0), 7305.0 / 365, 1e-9);  // 1995-09-01 to 2015-09-01
  EXPECT_DOUBLE_EQ(horas.floatAt(0), 40.5);
  EXPECT_EQ(text("Curso", 0), "Cocina mexicana");
  EXPECT_EQ(text("Area", 0), "Gastronomía");
  // The second enrolment still reaches Alumnos without a Prospectos row, because each join is a
  // left join.
  EXPECT_EQ(text("Sexo", 1), "MASCULINO");
  EXPECT_TRUE(esco.isNull(1));
  EXPECT_TRUE(beca.isNull(1));  // no Prospectos row
}

TEST(SourceDbBuilder, OmittedTableIsMissingFromItsFolder) {
  SourceDbBuilder b;
  fillCampus(b);
  // Omission works through the campus builder by table name and through the builder by path
  // relative to the source folder.
  b.campus("PL07").omit("Cursos");
  b.omit("KBLM/Municipios");
  b.write();
  EXPECT_FALSE(std::filesystem::exists(b.folder() / "PL07" / "Cursos.DB"));
  EXPECT_FALSE(std::filesystem::exists(b.folder() / "KBLM" / "Municipios.DB"));
  // Areas is still written, so only the named tables are dropped.
  EXPECT_TRUE(std::filesystem::exists(b.folder() / "PL07" / "Areas.DB"));
  // The engine must fail with an EngineError that names Cursos; any other exception type escapes
  // this catch and fails the test.
  try {
    engine::Engine().execute(b.folderWithSlash(), kStudentQuery, {"kelpav7"});
    FAIL() << "the query ran without Cursos";
  } catch (const engine::EngineError& e) {
    EXPECT_NE(std::string(e.what()).find("Cursos"), std::string::npos) << e.what();
  }
}

TEST(SourceDbBuilder, TemporaryFolderGoesWithTheBuilderPlainTablesNeedNoPassword) {
  std::filesystem::path folder;
  {
    SourceDbBuilder b;
    fillCampus(b);
    // write returns the folder path, kept outside the scope so it can be checked after the
    // destructor runs.
    folder = b.write("");
    // Tables written with the empty password open with an empty password list.
    EXPECT_EQ(engine::readParadoxTable((folder / "PL07" / "Alumnos.DB").string(), {})->rowCount, 2u);
    EXPECT_EQ(engine::readParadoxTable((folder / "Planteles.DB").string(), {})->rowCount, 1u);
  }
  // The folder from the default constructor is removed when the builder goes out of scope.
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(SourceDbBuilder, RefusesCampusKeysThatAreNoFolderName) {
  // campus() accepts empty, parent-directory and separator-containing keys; the error comes only
  // when write runs.
  for (const char* key : {"", "..", "PL/07", "PL\\07"}) {
    SourceDbBuilder b;
    b.campus(key);
    EXPECT_THROW(b.write(), std::runtime_error) << key;
  }
}
