#pragma once
#include <QString>
#include <functional>

class QDialog;
class QPrinter;
class QWidget;

namespace tabulex {

// Every modal point of the program. Windows never call QMessageBox,
// QFileDialog or exec() themselves: they ask Dialogs::instance(). Tests install
// a scripted double (ScriptedDialogs) that answers without blocking.
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Message boxes with an OK button, titled with the application's title
  // (QCoreApplication::applicationName()).
  virtual void information(QWidget* parent, const QString& text) = 0;  // no icon
  virtual void warning(QWidget* parent, const QString& text) = 0;      // warning icon
  virtual void error(QWidget* parent, const QString& text) = 0;        // error icon
  // A question with the buttons "Sí" and "No" (the default); true for "Sí".
  virtual bool question(QWidget* parent, const QString& text) = 0;

  // File-open dialog without a type filter, opening in `folder` (the dialog's
  // own choice when empty); an empty result means cancelled.
  virtual QString openFileName(QWidget* parent, const QString& folder = QString()) = 0;

  struct SaveRequest {
    QString fileName;   // proposed name
    QString folder;     // where the dialog opens; empty: its own choice
    QString filter;     // "Label|*.ext|Label|*.ext..."
    int filterIndex = 1;  // 1-based
    // Called when the user picks another type (1-based index) with the name
    // currently in the dialog; returns the name to put back.
    std::function<QString(int filterIndex, const QString& currentName)> onTypeChange;
  };
  struct SaveAnswer {
    bool accepted = false;
    QString path;         // full path as chosen
    int filterIndex = 1;  // 1-based
  };
  // Save dialog; does not ask before replacing a file.
  virtual SaveAnswer saveFileName(QWidget* parent, const SaveRequest& request) = 0;

  // Shows a dialog modally; returns its result (QDialog::Accepted/Rejected).
  virtual int execModal(QDialog* dialog) = 0;

  // Shows a report's preview window modally; returns its result. `paint`
  // prints the report on a printer it is given (a test double, having no
  // screen to show, prints it to a file instead of showing the window).
  virtual int showPreview(QDialog* preview, QPrinter* printer, const std::function<void(QPrinter*)>& paint) = 0;

  static Dialogs& instance();
  // Installs `dialogs` (not owned) as the instance; nullptr restores the Qt one.
  static void setInstance(Dialogs* dialogs);
};

}  // namespace tabulex
