#include <gtest/gtest.h>

#include "FilterText.h"
#include "ReportOptions.h"
#include "ReportOutput.h"

using namespace tabulex::report;

namespace {

// `args` without `option` and its value.
QStringList without(QStringList args, const QString& option) {
  const qsizetype at = args.indexOf(option);
  if (at >= 0) args.remove(at, 2);
  return args;
}

QStringList base(QStringList more = {}) {
  return QStringList{"--origen", "/datos", "--plantel", "PL07", "--desde", "01/09/2015", "--hasta", "31/12/2015",
                     "--salida", "/tmp/out"} +
         more;
}

}  // namespace

TEST(ReportOptions, DefaultsAreTheWindowsStartUpChoices) {
  const ReportOptions o = parseReportOptions(base());
  EXPECT_EQ(o.defaultFolder, "KBLM");
  EXPECT_TRUE(o.inscritos);
  EXPECT_FALSE(o.acreditados);
  EXPECT_FALSE(o.atendidos);
  EXPECT_EQ(o.estados, (QStringList{"APARTADO", "ACTIVO", "TERMINADO"}));
  EXPECT_EQ(o.alumnos, (QStringList{"ACREDITADO", "NO ACREDITADO", "BAJA", "CURSO"}));
  EXPECT_EQ(o.edadBase, 0);
  EXPECT_EQ(o.tipo, "xlsx");
  EXPECT_EQ(o.desde, QDate(2015, 9, 1));
  EXPECT_EQ(o.hasta, QDate(2015, 12, 31));
  // The same criteria as the window's: the worked example's description.
  EXPECT_EQ(tabulex::filter::buildFilterText(o.criteria("PL07")).descripcion, "Inscritos en 01/09/2015-31/12/2015");
}

TEST(ReportOptions, CriteriaFollowTheWindowsInterlock) {
  struct Case {
    QString criterios;
    bool inscritos, acreditados, atendidos;
  };
  const Case cases[] = {
      {"acreditados", false, true, false},
      {"inscritos,acreditados", true, true, false},
      {"atendidos", true, true, true},           // brings the other two
      {"Inscritos, ATENDIDOS", true, true, true},
  };
  for (const Case& c : cases) {
    const ReportOptions o = parseReportOptions(base({"--criterios", c.criterios}));
    EXPECT_EQ(o.inscritos, c.inscritos) << c.criterios.toStdString();
    EXPECT_EQ(o.acreditados, c.acreditados) << c.criterios.toStdString();
    EXPECT_EQ(o.atendidos, c.atendidos) << c.criterios.toStdString();
  }
}

TEST(ReportOptions, ListsTakeTheWindowsOrderAndTypeComesFromTheExtension) {
  const ReportOptions o = parseReportOptions(
      without(base({"--estados", "cancelado,APARTADO", "--alumnos=BAJA,acreditado", "--edad", "FTERMINO", "--todos"}),
              "--plantel"));
  EXPECT_EQ(o.estados, (QStringList{"APARTADO", "CANCELADO"}));
  EXPECT_EQ(o.alumnos, (QStringList{"ACREDITADO", "BAJA"}));
  EXPECT_EQ(o.edadBase, 1);
  EXPECT_TRUE(o.todos);

  EXPECT_EQ(parseReportOptions(base().mid(0, 8) + QStringList{"--salida", "/tmp/t3.XLS"}).tipo, "xls");
  EXPECT_EQ(parseReportOptions(base({"--tipo", "txt"})).tipo, "txt");
  EXPECT_TRUE(parseReportOptions({"--ayuda"}).help);
  EXPECT_TRUE(parseReportOptions({"--help"}).help);
}

TEST(ReportOptions, WrongOptionsAreRefusedNamingTheOption) {
  struct Case {
    QStringList args;
    const char* named;
  };
  const QStringList noCampus = without(base(), "--plantel");
  const Case cases[] = {
      {base({"--color", "rojo"}), "--color"},
      {base({"--tipo"}), "--tipo"},
      {base({"--tipo", "pdf"}), "--tipo"},
      {base({"--criterios", "todos"}), "--criterios"},
      {base({"--estados", "ACTIVO,BORRADO"}), "BORRADO"},
      {base({"--edad", "hoy"}), "--edad"},
      {base({"--todos"}), "--todos"},
      {base({"--sql", "x.sql", "--plantel", "PL08"}), "--sql"},
      {noCampus, "--plantel"},
      {without(base(), "--origen"), "--origen"},
      {QStringList{"--origen", "/d", "--plantel", "P", "--desde", "31/02/2015", "--hasta", "01/03/2015", "--salida", "o"},
       "--desde"},
      {QStringList{"--origen", "/d", "--plantel", "P", "--desde", "02/03/2015", "--hasta", "01/03/2015", "--salida", "o"},
       "--desde"},
      {base({"--origen", "/otra"}), "--origen"},
      {base({"suelto"}), "suelto"},
  };
  for (const Case& c : cases) {
    try {
      parseReportOptions(c.args);
      ADD_FAILURE() << "accepted: " << c.args.join(' ').toStdString();
    } catch (const UsageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
}

TEST(ReportOutput, NamesFilesByCampusAndGridInsideTheFolder) {
  const ReportOutput folder("/tmp/out/", "xls");
  EXPECT_EQ(folder.gridPath("PL07", "Servicios"), "/tmp/out/PL07-Servicios.xls");
  EXPECT_EQ(folder.workbookPath("PL07"), "/tmp/out/PL07.xls");
  const ReportOutput named("/tmp/out/t3.xlsx", "xlsx");
  EXPECT_EQ(named.workbookPath("PL07"), "/tmp/out/t3-PL07.xlsx");
  // A key from the database cannot lead a file out of the folder.
  EXPECT_EQ(folder.workbookPath("../../etc/x"), "/tmp/out/______etc_x.xls");
  EXPECT_EQ(ReportOutput::safeName(""), "_");
}
