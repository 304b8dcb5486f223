#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "ReportSession.h"

namespace tabulex::report {

}  // namespace tabulex::report

namespace tabulex {
class SummaryTables;
}

namespace tabulex::report {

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
  // The campus's summaries, when asked for (for the institute's totals).
  std::shared_ptr<SummaryTables> tables;
};

// One campus, the way "Filtrar" and "Resumir" do it: the filter window's
// SQL text (or the edited one of --sql), the student query through the
// engine, the summary run, then the grids written with the export writers.
// The query and the session end with the call. Two campuses may run at
// once, each on its own thread: each has its own session, and its progress
// lines name it.
class CampusReport {
 public:
  CampusReport(const ReportOptions& options, const ReportEnvironment& environment, const ReportOutput& output,
               const ReportProgress& progress);

  // Called once the campus's files are in place, before an interruption
  // can end the run, so that its summary knows them written.
  using WrittenHook = std::function<void(const QString& plantel)>;

  // Runs the report of `plantel`; `sqlLines`, when not empty, replaces the
  // built statement. With `keepTables` the summaries come back in the
  // result. Failures are caught and returned, never thrown.
  CampusResult run(const QString& plantel, const QStringList& sqlLines = {}, bool keepTables = false,
                   const WrittenHook& written = {}) const;

 private:
  CampusResult runOrThrow(const QString& plantel, const QStringList& sqlLines, bool keepTables,
                          const WrittenHook& written, ReportProgress& progress) const;

  const ReportOptions& options_;
  const ReportEnvironment& environment_;
  const ReportOutput& output_;
  const ReportProgress& progress_;
};

// The source folder as the session's database name: with a trailing "/".
QString sourceFolder(const QString& origen);

}  // namespace tabulex::report
