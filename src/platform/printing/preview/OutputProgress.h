#pragma once
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace tabulex {

// The progress of a print or a PDF, with "Cancelar": a window-modal bar that
// appears when the work takes more than a moment and keeps the program
// answering (and repainted) between pages.
class OutputProgress {
 public:
  OutputProgress(QWidget* parent, const QString& verb);
  ~OutputProgress();
  // After each page; false once the user pressed "Cancelar".
  bool operator()(int done, int total);

 private:
  std::unique_ptr<QProgressDialog> dialog_;
  QString verb_;
};

}  // namespace tabulex
