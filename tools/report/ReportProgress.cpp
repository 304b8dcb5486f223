#include "ReportProgress.h"

#include <QLocale>

namespace tabulex::report {

ReportProgress::ReportProgress(QTextStream& err) : stream_(std::make_shared<Stream>(err)) {}

ReportProgress::ReportProgress(std::shared_ptr<Stream> stream, const QString& campus)
    : stream_(std::move(stream)), campus_(campus) {}

ReportProgress ReportProgress::forCampus(const QString& campus) const { return ReportProgress(stream_, campus); }

void ReportProgress::line(const QString& text) {
  const QString prefix = campus_.isEmpty() ? QString() : campus_ + QStringLiteral(": ");
  // The time is read under the lock, so that the times of the lines only grow.
  const std::lock_guard<std::mutex> lock(stream_->mutex);
  stream_->err << QStringLiteral("[%1 s] ").arg(elapsedSeconds(), 6, 'f', 1) << prefix << text << Qt::endl;
}

void ReportProgress::plainLine(const QString& text) {
  const std::lock_guard<std::mutex> lock(stream_->mutex);
  stream_->err << text << Qt::endl;
}

void ReportProgress::phase(const QString& text) { line(text); }

void ReportProgress::warning(const QString& text) { line(QStringLiteral("aviso: ") + text); }

void ReportProgress::progressStarted(int maximum) {
  line(QStringLiteral("resumen de %1 registros").arg(QLocale::c().toString(maximum)));
}

void ReportProgress::information(const QString& text) {
  // The closing message of a run says nothing a batch user needs.
  if (text == SummaryRun::finishedMessage()) return;
  warning(text);
}

}  // namespace tabulex::report
