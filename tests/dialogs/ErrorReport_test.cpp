#include <gtest/gtest.h>

#include <QCoreApplication>
#include <stdexcept>

#include "ErrorReport.h"
#include "ScriptedDialogs.h"

using namespace tabulex;

TEST(ErrorReport, FullStopOnlyAfterCharactersAboveIt) {
  struct Case {
    QString message, shown;
  };
  const QList<Case> cases = {
      {"No existe la tabla", "No existe la tabla."},
      {"Termina en punto.", "Termina en punto."},
      {"Guion-", "Guion-"},
      {"Paréntesis)", "Paréntesis)"},
      {"Exclamación!", "Exclamación!"},
      {"Blanco ", "Blanco "},
      {"Coma,", "Coma,"},       // ',' is below '.'
      {"Barra/", "Barra/."},    // '/' is just above it
      {"Cifra 7", "Cifra 7."},
      {"Dos puntos:", "Dos puntos:."},
      {"Acento é", "Acento é."},
      {"Línea\r", "Línea\r"},
      {"", ""},
  };
  for (const Case& tc : cases) EXPECT_EQ(errorReportText(tc.message), tc.shown) << tc.message.toStdString();
}

TEST(ErrorReport, ShowsOneErrorBoxWithTheApplicationTitle) {
  QCoreApplication::setApplicationName("Tabulex");
  ScriptedDialogs dialogs;
  dialogs.install();
  reportError(std::runtime_error("No se encontró la tabla PL07\\Áreas"));
  reportError(std::runtime_error("Falta \"Areas\""));
  ASSERT_EQ(dialogs.messages().size(), 2);
  EXPECT_EQ(dialogs.messages()[0].kind, ScriptedDialogs::Kind::Error);
  EXPECT_EQ(dialogs.messages()[0].title, "Tabulex");
  EXPECT_EQ(dialogs.messages()[0].text, "No se encontró la tabla PL07\\Áreas.");
  EXPECT_EQ(dialogs.messages()[1].text, "Falta \"Areas\"");  // '"' is below '.'

}
