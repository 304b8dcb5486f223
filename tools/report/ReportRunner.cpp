#include "ReportRunner.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <memory>

#include "CampusQueryText.h"
#include "CampusReport.h"
#include "FilterText.h"
#include "InstituteOutput.h"
#include "InterruptCleanup.h"
#include "Query.h"
#include "QueryField.h"
#include "ReportOptions.h"
#include "ReportOutput.h"
#include "ReportProgress.h"

namespace tabulex::report {

namespace {
const QString kTool = QStringLiteral("tabulex-report: ");
}

ReportRunner::ReportRunner(ReportEnvironment environment, QTextStream& out, QTextStream& err)
    : environment_(std::move(environment)), out_(out), err_(err) {}

QString ReportRunner::instituteName() { return QStringLiteral("Instituto"); }

QStringList ReportRunner::readSqlFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw UsageError(QStringLiteral("No se puede leer el archivo de --sql %1: %2").arg(path, file.errorString()));
  QString text = QString::fromUtf8(file.readAll());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = text.split(QLatin1Char('\n'));
  while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
  if (lines.isEmpty()) throw UsageError(QStringLiteral("El archivo de --sql %1 está vacío").arg(path));
  return lines;
}

// The campus keys given, or those of Planteles through the campus query the
// filter window runs, in their order; a key named twice is taken once (folder
// names ignore case).
QStringList ReportRunner::campusKeys(const ReportOptions& options) {
  QStringList listed = options.planteles;
  if (options.todos) {
    ReportSession session(environment_);
    data::Query query;
    query.setSessionName(ReportSession::name());
    query.setDatabaseName(sourceFolder(options.origen));
    query.setSql(filter::campusQueryLines(options.defaultFolder));
    query.Open();
    data::QueryField* clave = query.FieldByName(QStringLiteral("ClaveCorta"));
    for (query.First(); !query.Eof(); query.Next()) listed << clave->AsString().trimmed();
  }
  QStringList keys;
  QSet<QString> seen;
  for (const QString& key : listed) {
    if (key.isEmpty() || seen.contains(key.toLower())) continue;
    seen.insert(key.toLower());
    keys << key;
  }
  return keys;
}

void ReportRunner::setInterruptSummary(int written, qsizetype total, const QString& during) {
  InterruptCleanup::setSummary(
      (kTool + QStringLiteral("%1 de %2 planteles escritos en ").arg(written).arg(total)).toUtf8(),
      (during.isEmpty() ? QStringLiteral(" s; interrumpido")
                        : QStringLiteral(" s; interrumpido en %1, cuyos archivos no se escribieron").arg(during))
          .toUtf8());
}

int ReportRunner::run(const QStringList& args) {
  ReportOptions options;
  QStringList sqlLines;
  try {
    options = parseReportOptions(args);
    if (options.codePage >= 0) environment_.codePage = options.codePage;
    if (options.help) {
      out_ << reportUsage() << Qt::flush;
      return 0;
    }
    if (!options.sqlFile.isEmpty()) sqlLines = readSqlFile(options.sqlFile);
  } catch (const UsageError& e) {
    err_ << kTool << QString::fromUtf8(e.what()) << QStringLiteral("\n\n") << reportUsage() << Qt::flush;
    return 2;
  }

  ReportProgress progress(err_);
  InterruptCleanup::setSummary((kTool + QStringLiteral("interrumpido a los ")).toUtf8(),
                               QStringLiteral(" s, antes de escribir ningún archivo").toUtf8());
  const ReportOutput output(options.salida, options.tipo);
  const QString title = filter::buildFilterText(options.criteria(QString())).descripcion;
  QStringList keys;
  std::unique_ptr<InstituteOutput> institute;
  try {
    // The output folder is made when the first file is about to be written.
    progress.phase(options.todos ? QStringLiteral("lista de planteles") : QStringLiteral("inicio"));
    keys = campusKeys(options);
    if (keys.isEmpty()) throw std::runtime_error("Planteles no tiene ningún plantel");
    if (options.todos) {
      institute = std::make_unique<InstituteOutput>(output, title);
      institute->setGraficas(options.graficas);
    }
  } catch (const std::exception& e) {
    err_ << kTool << QString::fromUtf8(e.what()) << Qt::endl;
    return 1;
  }

  CampusReport campus(options, environment_, output, progress);
  QStringList failed;
  int written = 0;
  // Keys that differ only in characters the file names replace would write
  // the same files, the later over the earlier: the later one is refused.
  QHash<QString, QString> fileOwners;
  if (institute) fileOwners.insert(ReportOutput::safeName(instituteName()).toLower(), instituteName());
  for (const QString& key : keys) {
    const QString fileName = ReportOutput::safeName(key).toLower();
    if (const auto owner = fileOwners.constFind(fileName); owner != fileOwners.cend()) {
      const QString error = QStringLiteral("sus archivos tendrían el nombre de los de %1").arg(owner.value());
      progress.setCampus(key);
      progress.phase(QStringLiteral("ERROR: ") + error);
      progress.setCampus(QString());
      failed << key + QStringLiteral(" (") + error + QLatin1Char(')');
      continue;
    }
    fileOwners.insert(fileName, key);
    setInterruptSummary(written, keys.size(), key);
    const CampusResult result = campus.run(key, sqlLines, institute ? &institute->totals() : nullptr);
    if (result.ok) ++written;
    setInterruptSummary(written, keys.size(), QString());
    if (!result.ok)
      failed << key + QStringLiteral(" (") + result.error + QLatin1Char(')');
  }

  if (institute && institute->totals().campusCount() > 0) {
    setInterruptSummary(written, keys.size(), instituteName());
    progress.setCampus(instituteName());
    progress.phase(QStringLiteral("consolidado de %1 planteles").arg(institute->totals().campusCount()));
    try {
      institute->write();
    } catch (const std::exception& e) {
      progress.phase(QStringLiteral("ERROR: ") + QString::fromUtf8(e.what()));
      failed << instituteName() + QStringLiteral(" (") + QString::fromUtf8(e.what()) + QLatin1Char(')');
    }
    progress.setCampus(QString());
  }
  institute.reset();

  const QString seconds = QString::number(progress.elapsedSeconds(), 'f', 1);
  if (failed.isEmpty()) {
    err_ << kTool << QStringLiteral("%1 de %2 planteles escritos en %3 s").arg(written).arg(keys.size()).arg(seconds)
         << Qt::endl;
    return 0;
  }
  err_ << kTool
       << QStringLiteral("%1 de %2 planteles escritos en %3 s; fallaron: %4")
              .arg(written)
              .arg(keys.size())
              .arg(seconds, failed.join(QStringLiteral("; ")))
       << Qt::endl;
  return 1;
}

}  // namespace tabulex::report
