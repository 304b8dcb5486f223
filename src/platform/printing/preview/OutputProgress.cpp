#include "OutputProgress.h"

#include <QProgressDialog>

namespace tabulex {

OutputProgress::OutputProgress(QWidget* parent, const QString& verb)
    : dialog_(std::make_unique<QProgressDialog>(parent)), verb_(verb) {
  dialog_->setObjectName(QStringLiteral("OutputProgress"));
  dialog_->setWindowTitle(verb);
  dialog_->setCancelButtonText(QStringLiteral("Cancelar"));
  dialog_->setWindowModality(Qt::WindowModal);
  dialog_->setMinimumDuration(400);
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
}

OutputProgress::~OutputProgress() = default;

bool OutputProgress::operator()(int done, int total) {
  if (dialog_->maximum() != total) dialog_->setMaximum(total);
  dialog_->setLabelText(QStringLiteral("%1: página %2 de %3").arg(verb_).arg(done).arg(total));
  dialog_->setValue(done);  // processes events while the dialog is modal
  return !dialog_->wasCanceled();
}

}  // namespace tabulex
