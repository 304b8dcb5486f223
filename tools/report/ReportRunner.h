#pragma once
#include <QStringList>
#include <QTextStream>

#include "ReportSession.h"

namespace tabulex::report {

struct ReportOptions;

// The whole command: options, the campus list, the campuses (two at once
// unless --hilos 1), the institute's workbook with --todos, and the closing line. Returns the
// exit status: 0 all written, 1 a campus (or the campus list) failed, 2 the
// options are wrong.
class ReportRunner {
 public:
  ReportRunner(ReportEnvironment environment, QTextStream& out, QTextStream& err);

  int run(const QStringList& args);

  // The file name (without extension) of the institute's workbook.
  static QString instituteName();  // "Instituto"

 private:
  QStringList campusKeys(const ReportOptions& options);
  static QStringList readSqlFile(const QString& path);

  ReportEnvironment environment_;
  QTextStream& out_;
  QTextStream& err_;
};

}  // namespace tabulex::report
