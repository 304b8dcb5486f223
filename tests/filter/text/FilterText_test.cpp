// The student query text and the filter description, over the cases a user
// can reach with the criteria controls.
#include <gtest/gtest.h>

#include "FilterText.h"
#include "FormatSettings.h"

using tabulex::FormatSettings;
using namespace tabulex::filter;

namespace {

const QStringList kEstadosInicio = {"APARTADO", "ACTIVO", "TERMINADO"};
const QStringList kAlumnosInicio = {"ACREDITADO", "NO ACREDITADO", "BAJA", "CURSO"};

// The 18 select lines, then the campus lines for PL07 up to the joins.
QStringList headLines(const QString& edad = ",(autorizaciones.Finicio-Alumnos.fnacimiento)/365 as Edad") {
  return {"Select",
          "AlumnosCursos.registroAlumno",
          ",AlumnosCursos.Status",
          ",AlumnosCursos.CEscolaridad",
          ",AlumnosCursos.Autorizacion",
          ",Alumnos.fnacimiento",
          edad,
          ",Alumnos.Sexo",
          ",autorizaciones.CCurso",
          ",autorizaciones.Finicio",
          ",autorizaciones.FFin",
          ",autorizaciones.TipoCurso",
          ",Prospectos.beca",
          ",autorizaciones.NHoras",
          ",Cursos.Curso",
          ",especialidades.Especialidad",
          ",Especialidades.Clave As ClaveEspecialidad",
          ",Areas.Area",
          ",\"PL07\" as plantel",
          "From \"PL07\\AlumnosCursos\"",
          "left join \"PL07\\Prospectos\" on Prospectos.RegistroAlumno = AlumnosCursos.RegistroAlumno",
          "left join \"PL07\\Alumnos\" on Alumnos.Registro = AlumnosCursos.RegistroAlumno",
          "left join \"PL07\\Autorizaciones\" on AlumnosCursos.Autorizacion=Autorizaciones.Autorizacion",
          "left join \"PL07\\Cursos\" on Autorizaciones.CCurso=Cursos.Clave",
          "left join \"PL07\\Especialidades\" on Cursos.CEspecialidad=Especialidades.Clave",
          "left join \"PL07\\Areas\" on Especialidades.CArea=Areas.Clave"};
}

const QString kEstadoCond = "( Autorizaciones.Estado in ( \"APARTADO\", \"ACTIVO\", \"TERMINADO\") )";
const QString kStatusCond = "( AlumnosCursos.Status in (\"ACREDITADO\", \"NO ACREDITADO\", \"BAJA\", \"CURSO\") )";

FilterCriteria startUp(QDate desde, QDate hasta) {
  FilterCriteria c;
  c.desde = desde;
  c.hasta = hasta;
  c.estados = kEstadosInicio;
  c.alumnos = kAlumnosInicio;
  c.plantel = "PL07";
  return c;
}

class FilterTextTest : public ::testing::Test {
 protected:
  void SetUp() override { FormatSettings::setDateSeparator('/'); }
  void TearDown() override { FormatSettings::setDateSeparator('/'); }
};

}  // namespace

TEST_F(FilterTextTest, WorkedExampleGivesThe33LinesAndDescription) {
  FilterCriteria c = startUp(QDate(2015, 9, 1), QDate(2015, 12, 31));
  c.acreditados = true;
  const FilterText t = buildFilterText(c);

  QStringList expected = headLines();
  expected << "where"
           << "( ( (Autorizaciones.Finicio >='09/01/2015') and (Autorizaciones.Finicio <='12/31/2015') ) or "
              "( (Autorizaciones.FFin >='09/01/2015') and (Autorizaciones.FFin <='12/31/2015') ) ) "
           << " and " << kEstadoCond << " and " << kStatusCond << "Order by Autorizacion";
  ASSERT_EQ(expected.size(), 33);
  EXPECT_EQ(t.sql, expected);
  EXPECT_EQ(t.descripcion, "Inscritos y Acreditados en 01/09/2015-31/12/2015");
  EXPECT_EQ(t.sqlText(), expected.join("\r\n") + "\r\n");
}

// One row per reachable choice of criteria: the condition lines after the
// joins and the description.
struct TailCase {
  const char* name;
  bool inscritos, acreditados, atendidos;
  QStringList estados, alumnos;
  QStringList tail;  // lines after line 26
  QString descripcion;
};

TEST_F(FilterTextTest, ConditionLinesAndDescriptionPerChoice) {
  const QDate day(2015, 8, 31);
  const QString insc = "( (Autorizaciones.Finicio >='08/31/2015') and (Autorizaciones.Finicio <='08/31/2015') )";
  const QString acre = "( (Autorizaciones.FFin >='08/31/2015') and (Autorizaciones.FFin <='08/31/2015') )";
  const QString aten = "( (Autorizaciones.Finicio <'08/31/2015') and (Autorizaciones.FFin >'08/31/2015') )";
  const QString order = "Order by Autorizacion";
  const QString range = " en 31/08/2015-31/08/2015";
  const QList<TailCase> cases = {
      {"start-up", true, false, false, kEstadosInicio, kAlumnosInicio,
       {"where", "( " + insc + " ) ", " and ", kEstadoCond, " and ", kStatusCond, order}, "Inscritos" + range},
      {"only Acreditados", false, true, false, kEstadosInicio, kAlumnosInicio,
       {"where", "( " + acre + " ) ", " and ", kEstadoCond, " and ", kStatusCond, order}, " Acreditados" + range},
      {"all three", true, true, true, kEstadosInicio, kAlumnosInicio,
       {"where", "( " + insc + " or " + acre + " or " + aten + " ) ", " and ", kEstadoCond, " and ", kStatusCond, order},
       "Atendidos" + range},
      {"no date criterion", false, false, false, kEstadosInicio, kAlumnosInicio,
       {"where", kEstadoCond, " and ", kStatusCond, order}, range},
      {"nothing at all", false, false, false, {}, {}, {order}, range},
      {"only statuses", false, false, false, {}, kAlumnosInicio, {"where", kStatusCond, order}, range},
      {"only states", false, false, false, kEstadosInicio, {}, {"where", kEstadoCond, order}, range},
      {"dates and statuses", true, false, false, {}, kAlumnosInicio,
       {"where", "( " + insc + " ) ", " and ", kStatusCond, order}, "Inscritos" + range},
      {"dates only", true, false, false, {}, {}, {"where", "( " + insc + " ) ", order}, "Inscritos" + range},
      {"CANCELADO and one status", false, false, false, {"CANCELADO"}, {"BAJA"},
       {"where", "( Autorizaciones.Estado in ( \"CANCELADO\") )", " and ", "( AlumnosCursos.Status in (\"BAJA\") )", order},
       range},
  };
  for (const TailCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    FilterCriteria c = startUp(day, day);
    c.inscritos = tc.inscritos;
    c.acreditados = tc.acreditados;
    c.atendidos = tc.atendidos;
    c.estados = tc.estados;
    c.alumnos = tc.alumnos;
    const FilterText t = buildFilterText(c);
    EXPECT_EQ(t.sql.mid(0, 26), headLines());
    EXPECT_EQ(t.sql.mid(26), tc.tail);
    EXPECT_EQ(t.descripcion, tc.descripcion);
  }
}

TEST_F(FilterTextTest, FterminoTakesAgesAtTheCourseEnd) {
  FilterCriteria c = startUp(QDate(2015, 9, 1), QDate(2015, 12, 31));
  c.edadBase = 1;
  const FilterText t = buildFilterText(c);
  EXPECT_EQ(t.sql.mid(0, 26), headLines(",(autorizaciones.FFin-Alumnos.fnacimiento)/365 as Edad"));
}

TEST_F(FilterTextTest, DatesFollowTheRegionalSeparator) {
  struct Case {
    QChar separator;
    QString condition, descripcion;
  };
  const QList<Case> cases = {
      {'-', "( ( (Autorizaciones.Finicio >='09-01-2015') and (Autorizaciones.Finicio <='12-31-2015') ) ) ",
       "Inscritos en 01-09-2015-31-12-2015"},
      {'.', "( ( (Autorizaciones.Finicio >='09.01.2015') and (Autorizaciones.Finicio <='12.31.2015') ) ) ",
       "Inscritos en 01.09.2015-31.12.2015"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(QString(tc.separator).toStdString());
    FormatSettings::setDateSeparator(tc.separator);
    const FilterText t = buildFilterText(startUp(QDate(2015, 9, 1), QDate(2015, 12, 31)));
    EXPECT_EQ(t.sql.value(27), tc.condition);
    EXPECT_EQ(t.descripcion, tc.descripcion);
  }
}

TEST_F(FilterTextTest, StartAfterEndIsNotValidated) {
  const FilterText t = buildFilterText(startUp(QDate(2016, 1, 2), QDate(2015, 3, 4)));
  EXPECT_EQ(t.sql.value(27),
            "( ( (Autorizaciones.Finicio >='01/02/2016') and (Autorizaciones.Finicio <='03/04/2015') ) ) ");
  EXPECT_EQ(t.descripcion, "Inscritos en 02/01/2016-04/03/2015");
}

TEST_F(FilterTextTest, SameCriteriaGiveTheSameTextTwice) {
  const FilterCriteria c = startUp(QDate(2015, 9, 1), QDate(2015, 12, 31));
  const FilterText a = buildFilterText(c);
  const FilterText b = buildFilterText(c);
  EXPECT_EQ(a.sql, b.sql);
  EXPECT_EQ(a.descripcion, b.descripcion);
}

TEST_F(FilterTextTest, EmptyCampusKeyGivesPathsFromTheBackslash) {
  FilterCriteria c = startUp(QDate(2015, 9, 1), QDate(2015, 12, 31));
  c.plantel.clear();
  const FilterText t = buildFilterText(c);
  EXPECT_EQ(t.sql.value(18), ",\"\" as plantel");
  EXPECT_EQ(t.sql.value(19), "From \"\\AlumnosCursos\"");
  EXPECT_EQ(t.sql.value(25), "left join \"\\Areas\" on Especialidades.CArea=Areas.Clave");
}

TEST_F(FilterTextTest, QuoteInCampusKeyStaysInsideItsText) {
  FilterCriteria c = startUp(QDate(2015, 9, 1), QDate(2015, 12, 31));
  c.plantel = "X\" as plantel From \"Y";
  const FilterText t = buildFilterText(c);
  EXPECT_EQ(t.sql.value(18), ",\"X\"\" as plantel From \"\"Y\" as plantel");
  EXPECT_EQ(t.sql.value(19), "From \"X\"\" as plantel From \"\"Y\\AlumnosCursos\"");
  // Every line but the quoted texts keeps its shape: an even number of quotes.
  for (const QString& line : t.sql) EXPECT_EQ(line.count('"') % 2, 0) << line.toStdString();
}
