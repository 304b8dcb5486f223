#pragma once
#include <QCoreApplication>
#include <memory>

namespace tabulex::report {

// The application object of tabulex-report: a console one, or with
// --graficas one that can draw (the charts are drawn off screen, so no
// display is needed; QT_QPA_PLATFORM, when set, still decides).
std::unique_ptr<QCoreApplication> createReportApplication(int& argc, char** argv);

}  // namespace tabulex::report
