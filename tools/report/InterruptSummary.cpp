#include "InterruptSummary.h"

#include "InterruptCleanup.h"

namespace tabulex::report {

InterruptSummary::InterruptSummary(qsizetype total) : total_(total) {
  const std::lock_guard<std::mutex> lock(mutex_);
  publish();
}

QString InterruptSummary::before(int written, qsizetype total) {
  return QStringLiteral("tabulex-report: %1 de %2 planteles escritos en ").arg(written).arg(total);
}

QString InterruptSummary::after(const QStringList& underWay) {
  if (underWay.isEmpty()) return QStringLiteral(" s; interrumpido");
  QString names = underWay.last();
  if (underWay.size() > 1) names = underWay.mid(0, underWay.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ") + names;
  return QStringLiteral(" s; interrumpido en %1, cuyos archivos no se escribieron").arg(names);
}

void InterruptSummary::started(const QString& report) {
  const std::lock_guard<std::mutex> lock(mutex_);
  underWay_ << report;
  publish();
}

void InterruptSummary::written(const QString& report) {
  const std::lock_guard<std::mutex> lock(mutex_);
  underWay_.removeOne(report);
  ++written_;
  publish();
}

void InterruptSummary::ended(const QString& report) {
  const std::lock_guard<std::mutex> lock(mutex_);
  underWay_.removeOne(report);
  publish();
}

void InterruptSummary::publish() {
  InterruptCleanup::setSummary(before(written_, total_).toUtf8(), after(underWay_).toUtf8());
}

}  // namespace tabulex::report
