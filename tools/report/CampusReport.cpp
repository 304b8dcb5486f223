#include "CampusReport.h"

#include <QDir>
#include <exception>

#include "FileBatch.h"
#include "FilterText.h"
#include "FreeMemory.h"
#include "InterruptsHeld.h"
#include "MemTable.h"
#include "Query.h"
#include "ReportFiles.h"
#include "ReportGrids.h"
#include "ReportOptions.h"
#include "ReportCharts.h"
#include "ReportOutput.h"
#include "ReportProgress.h"
#include "SummaryRun.h"
#include "SummaryTables.h"
#include "WorkSheetEdadEscolaridad.h"

namespace tabulex::report {

QString sourceFolder(const QString& origen) {
  QString folder = QDir::fromNativeSeparators(origen);
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

CampusReport::CampusReport(const ReportOptions& options, const ReportEnvironment& environment,
                           const ReportOutput& output, const ReportProgress& progress)
    : options_(options), environment_(environment), output_(output), progress_(progress) {}

CampusResult CampusReport::run(const QString& plantel, const QStringList& sqlLines, bool keepTables,
                               const WrittenHook& written) const {
  ReportProgress progress = progress_.forCampus(plantel);
  try {
    return runOrThrow(plantel, sqlLines, keepTables, written, progress);
  } catch (const std::exception& e) {
    CampusResult failed;
    failed.plantel = plantel;
    failed.error = QString::fromUtf8(e.what());
    progress.phase(QStringLiteral("ERROR: ") + failed.error);
    return failed;
  }
}

CampusResult CampusReport::runOrThrow(const QString& plantel, const QStringList& sqlLines, bool keepTables,
                                      const WrittenHook& written, ReportProgress& progress) const {
  CampusResult result;
  result.plantel = plantel;
  const filter::FilterText built = filter::buildFilterText(options_.criteria(plantel));
  const QStringList& lines = sqlLines.isEmpty() ? built.sql : sqlLines;

  // Declared in this order so that the query ends before its session.
  ReportSession session(environment_);
  data::Query query;
  query.setSessionName(ReportSession::name());
  query.setDatabaseName(sourceFolder(options_.origen));
  query.setSql(lines);
  progress.phase(QStringLiteral("consulta"));
  query.Open();
  session.dropCachedTables();
  returnFreeMemory();
  for (const std::string& note : query.result()->notes) progress.warning(QString::fromStdString(note));
  result.records = query.RecordCount();

  const auto tablesOwned = std::make_shared<SummaryTables>();
  SummaryTables& tables = *tablesOwned;
  WorkSheetEdadEscolaridad sheet;
  SummaryRun(tables, sheet).Resumir(query, &progress);

  returnFreeMemory();
  progress.phase(QStringLiteral("escritura"));
  const std::unique_ptr<MemTable> code = codeTable(lines);
  std::vector<NamedGrid> grids;
  grids.push_back({QStringLiteral("Alumnos"), datasetGrid(query)});
  for (NamedGrid& g : summaryGrids(tables)) grids.push_back(std::move(g));
  grids.push_back({QStringLiteral("Codigo"), datasetGrid(*code)});
  // Every file of the campus (any written here through AtomicFile joins,
  // the charts' pictures too) appears together at the commit, or none does.
  {
    FileBatch campusFiles;
    std::function<void(XlsxWorkbook&)> chartSheet;
    if (options_.graficas) chartSheet = [&tables](XlsxWorkbook& book) { ReportCharts::addChartSheet(book, tables); };
    result.files = writeReportFiles(output_, plantel, grids, built.descripcion, chartSheet);
    if (options_.graficas)
      result.files << ReportCharts::writePictures(output_, plantel, ChartWorkbook::models(tables), built.descripcion);
    // The files and the word that they are written go together.
    const InterruptsHeld held;
    campusFiles.commit();
    if (written) written(plantel);
  }

  if (keepTables) result.tables = tablesOwned;
  result.ok = true;
  progress.phase(QStringLiteral("listo (%1)").arg(result.files.join(QStringLiteral(", "))));
  return result;
}

}  // namespace tabulex::report
