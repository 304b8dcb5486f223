#pragma once
// Answers the modal preview in a test: optionally works the window, then
// writes what it shows to a PDF (as its "PDF" command does) and closes it.
#include <QDialog>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

#include "PreviewWindow.h"
#include "ReportLink.h"
#include "ReportOutput.h"
#include "ReportPages.h"

namespace tabulex::test {

class PreviewCapture {
 public:
  std::function<int(QDialog*)> answer(std::function<void(PreviewWindow&)> act = {}) {
    return [this, act](QDialog* dialog) {
      auto* preview = qobject_cast<PreviewWindow*>(dialog);
      if (!preview) {
        ADD_FAILURE() << "not a preview: " << dialog->windowTitle().toStdString();
        return int(QDialog::Rejected);
      }
      titles << preview->windowTitle();
      if (act) act(*preview);
      const QString file = dir.filePath(QStringLiteral("preview%1.pdf").arg(pdfs.size() + 1));
      ReportOutput::writePdf(preview->pages(), file, QStringLiteral("prueba"));
      pdfs << file;
      return int(QDialog::Rejected);
    };
  }
  QString last() const { return pdfs.isEmpty() ? QString() : pdfs.back(); }

  QTemporaryDir dir;
  QStringList pdfs;
  QStringList titles;
};

}  // namespace tabulex::test
