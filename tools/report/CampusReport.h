#pragma once
#include <QString>
#include <QStringList>

#include "ReportSession.h"

namespace tabulex::report {

class InstituteTotals;
class ReportOutput;
class ReportProgress;
struct ReportOptions;

// How one campus's report ended.
struct CampusResult {
  QString plantel;
  bool ok = false;
  int records = 0;
  QString error;      // the failure's message when not ok
  QStringList files;  // written
};

// One campus, the way "Filtrar" and "Resumir" do it: the filter window's
// SQL text (or the edited one of --sql), the student query through the
// engine, the summary run, then the grids written with the export writers.
// The query and the session end with the call, before the next campus.
class CampusReport {
 public:
  CampusReport(const ReportOptions& options, const ReportEnvironment& environment, const ReportOutput& output,
               ReportProgress& progress);

  // Runs the report of `plantel`; `sqlLines`, when not empty, replaces the
  // built statement. On success the campus's summaries are added to `totals`
  // (when given). Failures are caught and returned, never thrown.
  CampusResult run(const QString& plantel, const QStringList& sqlLines = {}, InstituteTotals* totals = nullptr);

 private:
  CampusResult runOrThrow(const QString& plantel, const QStringList& sqlLines, InstituteTotals* totals);

  const ReportOptions& options_;
  const ReportEnvironment& environment_;
  const ReportOutput& output_;
  ReportProgress& progress_;
};

// The source folder as the session's database name: with a trailing "/".
QString sourceFolder(const QString& origen);

}  // namespace tabulex::report
