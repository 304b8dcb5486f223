// Tabulex: enrolment statistics from an institute's Paradox database.
#include <csignal>

#include "Application.h"
#include "ApplicationTitle.h"
#include "FormatSettings.h"
#include "InterfaceFont.h"
#include "PasswordSetting.h"
#include "TFFiltro.h"

int main(int argc, char** argv) {
  // A save past the file-size limit fails with its message (EFBIG) instead of
  // killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  tabulex::Application app(argc, argv);
  tabulex::FormatSettings::loadFromSystemLocale();
  tabulex::loadInterfaceFont();

  // The filter window is the first window and the main one: closing it ends
  // the run.
  tabulex::TFFiltro FFiltro({tabulex::programFolder(), tabulex::PasswordSetting::password()});
  FFiltro.show();
  return app.exec();
}
