#pragma once
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>

#include "Dialogs.h"

class QTemporaryDir;

namespace tabulex {

// The test double of Dialogs: answers every modal point from queues filled by
// the test, never blocks, and records what the program showed. A modal point
// reached with an empty queue throws std::logic_error, so an unexpected dialog
// fails the test instead of being answered by chance.
class ScriptedDialogs : public Dialogs {
 public:
  enum class Kind { Information, Warning, Error, Question };
  struct Message {
    Kind kind;
    QString title;  // the application's title at the time
    QString text;
  };

  // What the user does in one save dialog, in this order: types `typedName`
  // (when not empty) over the proposed name, picks the types of `typeChanges`
  // one after the other (each runs the request's onTypeChange), then confirms
  // in `folder` or cancels.
  struct SaveScript {
    bool accept = true;
    QString folder;
    QString typedName;
    QList<int> typeChanges;
  };

  struct PreviewRecord {
    QString outputFile;  // the PDF the pages were painted into
  };

  ScriptedDialogs();
  ~ScriptedDialogs() override;

  // Installs this double as Dialogs::instance() for its lifetime.
  void install() { Dialogs::setInstance(this); }

  // Answers, consumed in order.
  void queueOpenFileName(const QString& path) { openAnswers_.push_back(path); }  // "" = cancel
  // The answer to the next question: true for "Sí". The question is recorded
  // among the messages.
  void queueQuestion(bool yes) { questionAnswers_.push_back(yes); }
  void queueSave(const SaveScript& script);
  void queueSave(std::function<SaveAnswer(const SaveRequest&)> answer) { saveAnswers_.push_back(std::move(answer)); }
  // The callback may set the dialog's controls; its result is execModal's.
  void queueExecModal(std::function<int(QDialog*)> answer) { modalAnswers_.push_back(std::move(answer)); }
  // Optional: changes made in the preview (page set-up) before it paints.
  // Without one, the preview just paints once.
  void queuePrintPreview(std::function<void(QPrinter*)> setUp) { previewAnswers_.push_back(std::move(setUp)); }

  // How the user works the next preview window (its result is showPreview's).
  // Without one, the preview is not shown: its report is printed into a PDF
  // (recorded in previews(), after any queuePrintPreview set-up) and the
  // preview counts as closed.
  void queuePreviewWindow(std::function<int(QDialog*)> answer) { previewWindowAnswers_.push_back(std::move(answer)); }

  // Records.
  const QList<Message>& messages() const { return messages_; }
  void clearMessages() { messages_.clear(); }
  const QList<SaveRequest>& saveRequests() const { return saveRequests_; }
  const QStringList& modalTitles() const { return modalTitles_; }  // window title per execModal
  const QList<PreviewRecord>& previews() const { return previews_; }
  int openFileCalls() const { return openFileCalls_; }
  const QStringList& openFolders() const { return openFolders_; }  // the folder asked for, per open dialog
  // Answers still queued (a test that expects all of them used checks 0).
  int pendingAnswers() const;

  // Dialogs
  void information(QWidget* parent, const QString& text) override;
  void warning(QWidget* parent, const QString& text) override;
  void error(QWidget* parent, const QString& text) override;
  bool question(QWidget* parent, const QString& text) override;
  QString openFileName(QWidget* parent, const QString& folder = QString()) override;
  SaveAnswer saveFileName(QWidget* parent, const SaveRequest& request) override;
  int execModal(QDialog* dialog) override;
  int showPreview(QDialog* preview, QPrinter* printer, const std::function<void(QPrinter*)>& paint) override;

 private:
  void record(Kind kind, const QString& text);
  void printToPdf(QPrinter* printer, const std::function<void(QPrinter*)>& paint);

  std::deque<QString> openAnswers_;
  std::deque<bool> questionAnswers_;
  std::deque<std::function<SaveAnswer(const SaveRequest&)>> saveAnswers_;
  std::deque<std::function<int(QDialog*)>> modalAnswers_;
  std::deque<std::function<void(QPrinter*)>> previewAnswers_;
  std::deque<std::function<int(QDialog*)>> previewWindowAnswers_;
  QList<Message> messages_;
  QList<SaveRequest> saveRequests_;
  QStringList modalTitles_;
  QList<PreviewRecord> previews_;
  int openFileCalls_ = 0;
  QStringList openFolders_;
  std::unique_ptr<QTemporaryDir> previewDir_;
};

}  // namespace tabulex
