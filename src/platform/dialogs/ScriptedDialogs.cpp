#include "ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>
#include <stdexcept>

namespace tabulex {

namespace {

[[noreturn]] void nothingQueued(const char* point) {
  throw std::logic_error(std::string("ScriptedDialogs: no answer queued for ") + point);
}

}  // namespace

ScriptedDialogs::ScriptedDialogs() = default;

ScriptedDialogs::~ScriptedDialogs() {
  if (&Dialogs::instance() == this) Dialogs::setInstance(nullptr);
}

void ScriptedDialogs::queueSave(const SaveScript& script) {
  saveAnswers_.push_back([script](const SaveRequest& request) {
    QString name = request.fileName;
    int index = request.filterIndex;
    if (!script.typedName.isEmpty()) name = script.typedName;
    for (int type : script.typeChanges) {
      index = type;
      if (request.onTypeChange) name = request.onTypeChange(type, name);
    }
    SaveAnswer answer;
    answer.accepted = script.accept;
    answer.filterIndex = index;
    if (script.accept) answer.path = QDir(script.folder).filePath(name);
    return answer;
  });
}

int ScriptedDialogs::pendingAnswers() const {
  return static_cast<int>(openAnswers_.size() + questionAnswers_.size() + saveAnswers_.size() + modalAnswers_.size() +
                          previewAnswers_.size() + previewWindowAnswers_.size());
}

void ScriptedDialogs::record(Kind kind, const QString& text) {
  messages_.append({kind, QCoreApplication::applicationName(), text});
}

void ScriptedDialogs::information(QWidget*, const QString& text) { record(Kind::Information, text); }

void ScriptedDialogs::warning(QWidget*, const QString& text) { record(Kind::Warning, text); }

void ScriptedDialogs::error(QWidget*, const QString& text) { record(Kind::Error, text); }

bool ScriptedDialogs::question(QWidget*, const QString& text) {
  record(Kind::Question, text);
  if (questionAnswers_.empty()) nothingQueued("question");
  const bool yes = questionAnswers_.front();
  questionAnswers_.pop_front();
  return yes;
}

QString ScriptedDialogs::openFileName(QWidget*, const QString& folder) {
  ++openFileCalls_;
  openFolders_ << folder;
  if (openAnswers_.empty()) nothingQueued("openFileName");
  const QString answer = openAnswers_.front();
  openAnswers_.pop_front();
  return answer;
}

Dialogs::SaveAnswer ScriptedDialogs::saveFileName(QWidget*, const SaveRequest& request) {
  saveRequests_.append(request);
  if (saveAnswers_.empty()) nothingQueued("saveFileName");
  auto answer = std::move(saveAnswers_.front());
  saveAnswers_.pop_front();
  return answer(request);
}

int ScriptedDialogs::execModal(QDialog* dialog) {
  modalTitles_.append(dialog->windowTitle());
  if (modalAnswers_.empty()) nothingQueued("execModal");
  auto answer = std::move(modalAnswers_.front());
  modalAnswers_.pop_front();
  const int result = answer(dialog);
  dialog->setResult(result);
  return result;
}

int ScriptedDialogs::showPreview(QDialog* preview, QPrinter* printer, const std::function<void(QPrinter*)>& paint) {
  if (previewWindowAnswers_.empty()) {
    printToPdf(printer, paint);
    preview->setResult(QDialog::Rejected);
    return QDialog::Rejected;
  }
  auto answer = std::move(previewWindowAnswers_.front());
  previewWindowAnswers_.pop_front();
  const int result = answer(preview);
  preview->setResult(result);
  return result;
}

void ScriptedDialogs::printToPdf(QPrinter* printer, const std::function<void(QPrinter*)>& paint) {
  if (!previewAnswers_.empty()) {
    auto setUp = std::move(previewAnswers_.front());
    previewAnswers_.pop_front();
    if (setUp) setUp(printer);
  }
  // Headless there is no printer device: the pages go to a PDF a test can read.
  // Each preview gets its own file unless the test chose one.
  if (!previewDir_) previewDir_ = std::make_unique<QTemporaryDir>();
  const QString current = printer->outputFileName();
  if (current.isEmpty() || current.startsWith(previewDir_->path())) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(previewDir_->filePath(QStringLiteral("preview%1.pdf").arg(previews_.size() + 1)));
  }
  paint(printer);
  previews_.append({printer->outputFileName()});
}

}  // namespace tabulex
