#pragma once
#include <QElapsedTimer>
#include <QString>
#include <QTextStream>
#include <memory>
#include <mutex>

#include "SummaryRun.h"

namespace tabulex::report {

// Progress of a long run on standard error, one line per step: elapsed
// time, campus, phase and, where known, records. Also the summary run's
// observer, so that its messages (an authorization without its service row)
// reach the same stream instead of a message box.
//
// Campuses written side by side each take their own copy (forCampus); the
// copies share the stream and the clock, and each line goes out whole.
class ReportProgress : public SummaryRun::Observer {
 public:
  explicit ReportProgress(QTextStream& err);

  // A progress that names `campus` on every line, on this one's stream.
  ReportProgress forCampus(const QString& campus) const;

  void setCampus(const QString& campus) { campus_ = campus; }
  const QString& campus() const { return campus_; }
  void phase(const QString& text);
  void warning(const QString& text);
  // Writes `text` as is, a line of its own among the progress lines.
  void plainLine(const QString& text);

  // SummaryRun::Observer
  void progressStarted(int maximum) override;
  void information(const QString& text) override;

  double elapsedSeconds() const { return stream_->clock.elapsed() / 1000.0; }

 private:
  struct Stream {
    explicit Stream(QTextStream& err) : err(err) { clock.start(); }
    QTextStream& err;
    QElapsedTimer clock;
    std::mutex mutex;
  };
  ReportProgress(std::shared_ptr<Stream> stream, const QString& campus);
  void line(const QString& text);

  std::shared_ptr<Stream> stream_;
  QString campus_;
};

}  // namespace tabulex::report
