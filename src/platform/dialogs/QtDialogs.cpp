#include "QtDialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>

#include "ErrorReport.h"
#include "SaveFilter.h"

namespace tabulex {

namespace {

void messageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace

void QtDialogs::information(QWidget* parent, const QString& text) { messageBox(parent, QMessageBox::NoIcon, text); }

void QtDialogs::warning(QWidget* parent, const QString& text) { messageBox(parent, QMessageBox::Warning, text); }

void QtDialogs::error(QWidget* parent, const QString& text) { messageBox(parent, QMessageBox::Critical, text); }

bool QtDialogs::question(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), text, QMessageBox::NoButton, parent);
  QPushButton* yes = box.addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
  box.setDefaultButton(box.addButton(QStringLiteral("No"), QMessageBox::NoRole));
  box.exec();
  return box.clickedButton() == yes;
}

QString QtDialogs::openFileName(QWidget* parent, const QString& folder) {
  return QFileDialog::getOpenFileName(parent, QString(), folder);
}

Dialogs::SaveAnswer QtDialogs::saveFileName(QWidget* parent, const SaveRequest& request) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  // The type list shows its labels alone ("Excel XLS"), not their patterns.
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  if (!request.folder.isEmpty()) dialog.setDirectory(request.folder);
  const QStringList filters = qtNameFilters(request.filter);
  // With the patterns hidden the dialog may name a type by its label alone.
  const auto typeIndex = [&filters](const QString& filter) {
    for (qsizetype i = 0; i < filters.size(); ++i) {
      if (filters[i] == filter || filters[i].startsWith(filter + QStringLiteral(" ("))) return static_cast<int>(i) + 1;
    }
    return 0;
  };
  dialog.setNameFilters(filters);
  if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
    dialog.selectNameFilter(filters[request.filterIndex - 1]);
  dialog.selectFile(request.fileName);
  if (request.onTypeChange) {
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
      const int index = typeIndex(filter);
      if (index < 1) return;
      const QString current = QFileInfo(dialog.selectedFiles().value(0)).fileName();
      dialog.selectFile(request.onTypeChange(index, current));
    });
  }
  SaveAnswer answer;
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return answer;
  answer.accepted = true;
  answer.path = dialog.selectedFiles().first();
  answer.filterIndex = typeIndex(dialog.selectedNameFilter());
  if (answer.filterIndex < 1) answer.filterIndex = request.filterIndex;
  return answer;
}

int QtDialogs::execModal(QDialog* dialog) { return dialog->exec(); }

int QtDialogs::showPreview(QDialog* preview, QPrinter*, const std::function<void(QPrinter*)>&) { return preview->exec(); }

}  // namespace tabulex
