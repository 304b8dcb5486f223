#pragma once
#include <QApplication>

namespace tabulex {

// The application object: titled after the program file, and the place where
// an error escaping any event handler is caught and shown as the standard
// error report, after which the program goes on.
class Application : public QApplication {
  Q_OBJECT
 public:
  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace tabulex
