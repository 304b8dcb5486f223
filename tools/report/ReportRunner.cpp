#include "ReportRunner.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>
#include <memory>

#include "CampusQueryText.h"
#include "CampusReport.h"
#include "CodePageSetting.h"
#include "CampusWorkers.h"
#include "FilterText.h"
#include "FreeMemory.h"
#include "InstituteOutput.h"
#include "InterruptCleanup.h"
#include "InterruptSummary.h"
#include "ProcessorShare.h"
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
    // The setting is read here, once: the campuses' sessions are made on
    // threads of their own, which then need no settings file.
    if (environment_.codePage < 0) environment_.codePage = CodePageSetting::codePage();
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

  const CampusReport campus(options, environment_, output, progress);
  InterruptSummary summary(keys.size());
  QStringList failed;
  int written = 0;
  // Keys that differ only in characters the file names replace would write
  // the same files, the later over the earlier: the later one is refused.
  QHash<QString, QString> fileOwners;
  if (institute) fileOwners.insert(ReportOutput::safeName(instituteName()).toLower(), instituteName());

  // Campuses start in key order, at most options.hilos at once; their
  // results are taken in key order too, whatever order they end in, so
  // that the institute's totals and the closing line read as one campus
  // after another would give them. A campus waiting for an earlier one to
  // be taken holds only its summaries: its query has ended.
  std::map<int, CampusResult> ended;
  int next = 0, taken = 0;
  const int count = static_cast<int>(keys.size());
  const auto take = [&](CampusResult& result) {
    if (!result.ok) {
      failed << result.plantel + QStringLiteral(" (") + result.error + QLatin1Char(')');
      return;
    }
    ++written;
    if (institute) institute->totals().add(*result.tables);
  };
  const int share = ProcessorShare::machine() / std::max(1, std::min(options.hilos, count));
  {
    CampusWorkers workers;
    while (taken < count) {
      while (next < count && workers.running() < options.hilos) {
        const int index = next++;
        const QString& key = keys[index];
        const QString fileName = ReportOutput::safeName(key).toLower();
        if (const auto owner = fileOwners.constFind(fileName); owner != fileOwners.cend()) {
          CampusResult refused;
          refused.plantel = key;
          refused.error = QStringLiteral("sus archivos tendrían el nombre de los de %1").arg(owner.value());
          progress.forCampus(key).phase(QStringLiteral("ERROR: ") + refused.error);
          ended.emplace(index, std::move(refused));
          continue;
        }
        fileOwners.insert(fileName, key);
        summary.started(key);
        workers.start(index, [&campus, &summary, &sqlLines, key, share, keep = institute != nullptr] {
          // Campuses side by side split the processors: each writes its
          // files on its part, and holds only that part's pieces in flight.
          const ProcessorShare processors(share);
          CampusResult result =
              campus.run(key, sqlLines, keep, [&summary](const QString& plantel) { summary.written(plantel); });
          if (!result.ok) summary.ended(key);
          returnFreeMemory();
          return result;
        });
      }
      for (auto first = ended.find(taken); first != ended.end(); first = ended.find(taken)) {
        take(first->second);
        ended.erase(first);
        ++taken;
      }
      if (taken == count) break;
      auto [index, result] = workers.next();
      ended.emplace(index, std::move(result));
    }
  }

  if (institute && institute->totals().campusCount() > 0) {
    summary.started(instituteName());
    ReportProgress instituteProgress = progress.forCampus(instituteName());
    instituteProgress.phase(QStringLiteral("consolidado de %1 planteles").arg(institute->totals().campusCount()));
    try {
      institute->write();
    } catch (const std::exception& e) {
      instituteProgress.phase(QStringLiteral("ERROR: ") + QString::fromUtf8(e.what()));
      failed << instituteName() + QStringLiteral(" (") + QString::fromUtf8(e.what()) + QLatin1Char(')');
    }
    summary.ended(instituteName());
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
