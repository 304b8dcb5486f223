#pragma once
#include <QString>
#include <exception>

class QWidget;

namespace tabulex {

// The standard error report: what the application shows for an error that no
// window handles itself.

// The message as shown: a full stop is added unless the message is empty or
// already ends in a full stop or in a character whose code is not above it
// (so "-", ")", "!" and a blank get none).
QString errorReportText(const QString& message);

// Shows `error`'s message (UTF-8) in an error box titled with the
// application's title, over `parent` or the active window.
void reportError(const std::exception& error, QWidget* parent = nullptr);

}  // namespace tabulex
