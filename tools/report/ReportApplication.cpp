#include "ReportApplication.h"

#include <QApplication>
#include <cstring>

namespace tabulex::report {

std::unique_ptr<QCoreApplication> createReportApplication(int& argc, char** argv) {
  bool charts = false;
  for (int i = 1; i < argc; ++i) charts = charts || std::strcmp(argv[i], "--graficas") == 0;
  if (!charts) return std::make_unique<QCoreApplication>(argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return std::make_unique<QApplication>(argc, argv);
}

}  // namespace tabulex::report
