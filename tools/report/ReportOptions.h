#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "FilterCriteria.h"

namespace tabulex::report {

// Options that cannot be understood: the message names the option at fault;
// the program answers with it, the usage text and exit status 2.
class UsageError : public std::invalid_argument {
 public:
  explicit UsageError(const QString& message) : std::invalid_argument(message.toStdString()) {}
};

// What tabulex-report was asked to do. The criteria mirror the filter window's
// controls, with the window's start-up choices as defaults.
struct ReportOptions {
  bool help = false;
  QString origen;                          // the source folder
  QString defaultFolder = QStringLiteral("KBLM");
  QStringList planteles;                   // --plantel, in the order given
  bool todos = false;                      // every campus of Planteles
  QDate desde;
  QDate hasta;
  bool inscritos = true;
  bool acreditados = false;
  bool atendidos = false;
  QStringList estados;                     // in the window's list order
  QStringList alumnos;                     // in the window's list order
  int edadBase = 0;                        // 0 finicio, 1 ftermino
  QString sqlFile;                         // an edited statement instead of the built one
  QString salida;
  QString tipo;                            // html, xml, xls, txt or xlsx
  int codePage = -1;                       // --codepage N; -1: the setting
  bool graficas = false;                   // the charts too (PNG, SVG; a sheet in xlsx)
  int hilos = defaultHilos();              // campuses written at once: 1 or 2

  // The filter window's criteria for one campus.
  filter::FilterCriteria criteria(const QString& plantel) const;

  // The items of the window's two check lists, in list order.
  static QStringList estadoItems();   // APARTADO, ACTIVO, TERMINADO, CANCELADO
  static QStringList alumnoItems();   // ACREDITADO, NO ACREDITADO, BAJA, CURSO
  static QStringList tipos();         // html, xml, xls, txt, xlsx
  // Two campuses at once where the machine has two processors or more.
  static int defaultHilos();
};

// Reads the command line (without the program name). Throws UsageError.
ReportOptions parseReportOptions(const QStringList& args);

// The text --ayuda prints.
QString reportUsage();

}  // namespace tabulex::report
