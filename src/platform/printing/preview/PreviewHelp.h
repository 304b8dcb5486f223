#pragma once
#include <QDialog>

namespace tabulex {

// "Ayuda de la vista preliminar": the preview's commands and keys, in Spanish.
class PreviewHelp : public QDialog {
  Q_OBJECT
 public:
  explicit PreviewHelp(QWidget* parent = nullptr);
  static QString html();
};

}  // namespace tabulex
