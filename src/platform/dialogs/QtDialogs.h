#pragma once
#include "Dialogs.h"

namespace tabulex {

// The real modal points: Qt's message boxes, file dialogs, exec() and print
// preview.
class QtDialogs : public Dialogs {
 public:
  void information(QWidget* parent, const QString& text) override;
  void warning(QWidget* parent, const QString& text) override;
  void error(QWidget* parent, const QString& text) override;
  bool question(QWidget* parent, const QString& text) override;
  QString openFileName(QWidget* parent, const QString& folder = QString()) override;
  SaveAnswer saveFileName(QWidget* parent, const SaveRequest& request) override;
  int execModal(QDialog* dialog) override;
  int showPreview(QDialog* preview, QPrinter* printer, const std::function<void(QPrinter*)>& paint) override;
};

}  // namespace tabulex
