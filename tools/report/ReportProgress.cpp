#include "ReportProgress.h"

#include <QLocale>

namespace tabulex::report {

ReportProgress::ReportProgress(QTextStream& err) : err_(err) { clock_.start(); }

void ReportProgress::line(const QString& text) {
  err_ << QStringLiteral("[%1 s] ").arg(elapsedSeconds(), 6, 'f', 1);
  if (!campus_.isEmpty()) err_ << campus_ << QStringLiteral(": ");
  err_ << text << Qt::endl;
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
