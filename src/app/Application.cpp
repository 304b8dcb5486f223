#include "Application.h"

#include <stdexcept>

#include "ApplicationTitle.h"
#include "ErrorReport.h"

namespace tabulex {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(applicationTitle(argc > 0 ? QString::fromLocal8Bit(argv[0]) : applicationFilePath()));
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    reportError(e);
  } catch (...) {
    reportError(std::runtime_error("Error desconocido"));
  }
  return false;
}

}  // namespace tabulex
