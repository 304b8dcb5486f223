#pragma once
#include <QElapsedTimer>
#include <QString>
#include <QTextStream>

#include "SummaryRun.h"

namespace tabulex::report {

// Progress of a long run on standard error, one line per step: elapsed
// time, campus, phase and, where known, records. Also the summary run's
// observer, so that its messages (an authorization without its service row)
// reach the same stream instead of a message box.
class ReportProgress : public SummaryRun::Observer {
 public:
  explicit ReportProgress(QTextStream& err);

  void setCampus(const QString& campus) { campus_ = campus; }
  void phase(const QString& text);
  void warning(const QString& text);

  // SummaryRun::Observer
  void progressStarted(int maximum) override;
  void information(const QString& text) override;

  double elapsedSeconds() const { return clock_.elapsed() / 1000.0; }

 private:
  void line(const QString& text);

  QTextStream& err_;
  QString campus_;
  QElapsedTimer clock_;
};

}  // namespace tabulex::report
