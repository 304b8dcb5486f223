#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "FormatSettings.h"
#include "ScriptedDialogs.h"
#include "TFFiltro.h"

namespace tabulex::filtertest {

// A filter window as start-up makes it, over a fresh program folder, with the
// scripted dialogs answering for the user.
class FilterWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QCoreApplication::setApplicationName(QStringLiteral("Tabulex"));
    FormatSettings::setDateSeparator(QLatin1Char('/'));
    dialogs.install();
    programFolder = programDir.path() + QLatin1Char('/');
  }
  void TearDown() override {
    window.reset();
    FormatSettings::setDateSeparator(QLatin1Char('/'));
  }

  TFFiltro& open(const QString& folder) {
    window = std::make_unique<TFFiltro>(TFFiltro::Startup{folder, QStringLiteral("kelpav7")});
    return *window;
  }
  TFFiltro& open() { return open(programFolder); }

  // The user presses "..." and picks `file` (empty: cancels).
  void chooseFile(const QString& file) {
    dialogs.queueOpenFileName(file);
    window->Button1->click();
  }

  ScriptedDialogs dialogs;
  QTemporaryDir programDir;
  QString programFolder;
  std::unique_ptr<TFFiltro> window;
};

}  // namespace tabulex::filtertest
