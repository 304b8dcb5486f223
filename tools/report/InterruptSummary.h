#pragma once
#include <QString>
#include <QStringList>
#include <mutex>

namespace tabulex::report {

// What an interruption says at the end of a run: how many campuses are
// written and which reports (one or two campuses, or the institute) were
// under way, their files not written. Kept up to date from every thread as
// reports start and end (InterruptCleanup prints it).
class InterruptSummary {
 public:
  explicit InterruptSummary(qsizetype total);

  // `report` begins; it is named until it is written or fails.
  void started(const QString& report);
  // `report`'s files are in place.
  void written(const QString& report);
  // `report` is no longer under way and counts as no written campus (it
  // failed, or it is the institute).
  void ended(const QString& report);

  // The line's text around the elapsed seconds.
  static QString before(int written, qsizetype total);
  static QString after(const QStringList& underWay);

 private:
  void publish();  // with the mutex held

  std::mutex mutex_;
  qsizetype total_;
  int written_ = 0;
  QStringList underWay_;  // in the order they started
};

}  // namespace tabulex::report
