#include "ErrorReport.h"

#include <QApplication>

#include "Dialogs.h"

namespace tabulex {

QString errorReportText(const QString& message) {
  if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
  return message;
}

void reportError(const std::exception& error, QWidget* parent) {
  if (!parent) parent = QApplication::activeWindow();
  Dialogs::instance().error(parent, errorReportText(QString::fromUtf8(error.what())));
}

}  // namespace tabulex
