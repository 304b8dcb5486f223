// Tabulex: enrolment statistics from an institute's Paradox database.
#include <csignal>

#include "AboutBox.h"
#include "Application.h"
#include "ApplicationTitle.h"
#include "FormatSettings.h"
#include "InterfaceFont.h"
#include "PasswordSetting.h"
#include "SpanishInterface.h"
#include "TFFiltro.h"

int main(int argc, char** argv) {
  // A save past the file-size limit fails with its message (EFBIG) instead of
  // killing the program.
#ifdef SIGXFSZ  // Linux only
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  tabulex::Application app(argc, argv);
  // The date separator comes from the user's regional settings, read before
  // the Spanish default locale replaces Qt's notion of them.
  tabulex::FormatSettings::loadFromSystemLocale();
  tabulex::installSpanishInterface(app);
  tabulex::loadInterfaceFont();

  // The filter window is the first window and the main one: closing it ends
  // the run.
  tabulex::TFFiltro FFiltro({tabulex::programFolder(), tabulex::PasswordSetting::password()});
  tabulex::installAboutBox(&FFiltro, FFiltro.Panel1);
  FFiltro.show();
  return app.exec();
}
