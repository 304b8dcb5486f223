// Qt's own texts in Spanish: the translation found where the system keeps it,
// the locale set before the first window, and a start without the file.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <memory>

#include "Application.h"
#include "SpanishInterface.h"

using namespace tabulex;

namespace {

class SpanishInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<Application>(argc_, argv_);
  }
  void TearDown() override {
    app_.reset();
    QLocale::setDefault(QLocale::c());
  }
  char program_[32] = "/opt/programas/tabulex";
  char* argv_[2] = {program_, nullptr};
  int argc_ = 1;
  std::unique_ptr<Application> app_;
};

}  // namespace

TEST_F(SpanishInterfaceTest, QtTextsAndCalendarAreSpanish) {
  const QString loaded = installSpanishInterface(*app_);
  ASSERT_FALSE(loaded.isEmpty()) << "qtbase_es.qm not found (qt6-translations-l10n)";
  EXPECT_TRUE(loaded.endsWith("qtbase_es.qm")) << loaded.toStdString();

  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Ver en:");
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text().remove('&'), "Aceptar");
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove('&'), "Cancelar");

  EXPECT_EQ(QLocale().language(), QLocale::Spanish);
  QCalendarWidget calendar;
  EXPECT_EQ(calendar.locale().monthName(9), "septiembre");
  EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat).left(3), "lun");
}

TEST_F(SpanishInterfaceTest, WithoutTheFileTheProgramStillStarts) {
  QTemporaryDir empty;
  EXPECT_EQ(installSpanishInterface(*app_, {empty.path()}), QString());
  EXPECT_EQ(QLocale().language(), QLocale::Spanish) << "the locale does not depend on the file";
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
}

TEST_F(SpanishInterfaceTest, BesideTheProgramFirstThenQtsOwn) {
  const QStringList folders = spanishTranslationFolders();
  ASSERT_EQ(folders.size(), 2);
  EXPECT_TRUE(folders[0].endsWith("/translations"));
}
