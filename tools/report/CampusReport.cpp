#include "CampusReport.h"

#include <QDir>
#include <exception>

#include "FileBatch.h"
#include "FilterText.h"
#include "InstituteTotals.h"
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
                           const ReportOutput& output, ReportProgress& progress)
    : options_(options), environment_(environment), output_(output), progress_(progress) {}

CampusResult CampusReport::run(const QString& plantel, const QStringList& sqlLines, InstituteTotals* totals) {
  progress_.setCampus(plantel);
  try {
    CampusResult result = runOrThrow(plantel, sqlLines, totals);
    progress_.setCampus(QString());
    return result;
  } catch (const std::exception& e) {
    CampusResult failed;
    failed.plantel = plantel;
    failed.error = QString::fromUtf8(e.what());
    progress_.phase(QStringLiteral("ERROR: ") + failed.error);
    progress_.setCampus(QString());
    return failed;
  }
}

CampusResult CampusReport::runOrThrow(const QString& plantel, const QStringList& sqlLines, InstituteTotals* totals) {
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
  progress_.phase(QStringLiteral("consulta"));
  query.Open();
  for (const std::string& note : query.result()->notes) progress_.warning(QString::fromStdString(note));
  result.records = query.RecordCount();

  SummaryTables tables;
  WorkSheetEdadEscolaridad sheet;
  SummaryRun(tables, sheet).Resumir(query, &progress_);

  progress_.phase(QStringLiteral("escritura"));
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
    campusFiles.commit();
  }

  if (totals) totals->add(tables);
  result.ok = true;
  progress_.phase(QStringLiteral("listo (%1)").arg(result.files.join(QStringLiteral(", "))));
  return result;
}

}  // namespace tabulex::report
