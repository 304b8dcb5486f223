// tabulex-report: the filter, summary and save of the windows, without them,
// for one campus, several or all of an institute.
#include <QCoreApplication>
#include <QTextStream>
#include <csignal>
#include <cstdio>

#include "FormatSettings.h"
#include "InterruptCleanup.h"
#include "PasswordSetting.h"
#include "ReportApplication.h"
#include "ReportRunner.h"

int main(int argc, char** argv) {
  // A write past the file-size limit fails with its reason (EFBIG) instead of
  // killing the run; an interruption removes the files being written.
#ifdef SIGXFSZ  // Linux only
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  tabulex::InterruptCleanup::install();
  const std::unique_ptr<QCoreApplication> application = tabulex::report::createReportApplication(argc, argv);
  QCoreApplication& app = *application;
  tabulex::FormatSettings::loadFromSystemLocale();
  QTextStream out(stdout);
  QTextStream err(stderr);
  const tabulex::report::ReportEnvironment environment{QCoreApplication::applicationDirPath() + QLatin1Char('/'),
                                                        tabulex::PasswordSetting::password()};
  tabulex::report::ReportRunner runner(environment, out, err);
  return runner.run(app.arguments().mid(1));
}
