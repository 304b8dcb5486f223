// The application object: its title, and the standard error report for
// errors escaping event handlers, after which the program goes on.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

#include "Application.h"
#include "ApplicationTitle.h"
#include "PasswordSetting.h"
#include "UserSettings.h"
#include "ScriptedDialogs.h"

using namespace tabulex;

namespace {

// One Application at a time, made as main() makes it.
class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<Application>(argc_, argv_);
    dialogs_.install();
  }
  void TearDown() override { app_.reset(); }

  char program_[32] = "/opt/programas/tabulex";
  char* argv_[2] = {program_, nullptr};
  int argc_ = 1;
  ScriptedDialogs dialogs_;
  std::unique_ptr<Application> app_;
};

class Thrower : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw std::runtime_error("Falla del manejador");
    return QObject::event(e);
  }
};

}  // namespace

TEST(ApplicationTitle, FromTheProgramFileName) {
  struct Case {
    QString path, title;
  };
  const QList<Case> cases = {
      {"/usr/bin/tabulex", "tabulex"},  {"/opt/TABULEX.EXE", "Tabulex"}, {"reportes/mi.prog.bin", "mi"},
      {"/a.b/EstadisTicas", "Estadisticas"}, {"/x/.oculto", ""},     {"ñandÚ", "ñandú"}, {"Tabulex", "Tabulex"},
  };
  for (const Case& tc : cases) EXPECT_EQ(applicationTitle(tc.path), tc.title) << tc.path.toStdString();
}

TEST_F(ApplicationTest, NameIsTheTitleOfTheProgramFile) {
  EXPECT_EQ(QCoreApplication::applicationName(), "tabulex");
}

// The system's own separators ("\\" on Windows), one at the end.
TEST_F(ApplicationTest, ProgramFolderEndsWithASeparator) {
  const QString folder = programFolder();
  EXPECT_TRUE(folder.endsWith(QDir::separator()));
  EXPECT_EQ(folder, QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator());
}

TEST_F(ApplicationTest, ErrorInAnEventHandlerIsReportedAndTheProgramGoesOn) {
  Thrower thrower;
  QEvent sent(QEvent::User);
  EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &sent));
  QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
  QCoreApplication::processEvents();

  ASSERT_EQ(dialogs_.messages().size(), 2);
  for (const auto& m : dialogs_.messages()) {
    EXPECT_EQ(m.kind, ScriptedDialogs::Kind::Error);
    EXPECT_EQ(m.title, "tabulex");
    EXPECT_EQ(m.text, "Falla del manejador.");
  }
  // Events keep flowing afterwards.
  QEvent other(QEvent::Type(QEvent::User + 1));
  EXPECT_TRUE(QCoreApplication::sendEvent(&thrower, &other));
  EXPECT_EQ(dialogs_.messages().size(), 2);
}

TEST_F(ApplicationTest, ErrorInAClickHandlerIsReported) {
  QPushButton button("Filtrar");
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, [&clicks] {
    ++clicks;
    throw std::runtime_error("No existe la tabla \"K\\Areas\"");
  });
  button.resize(80, 30);
  button.show();
  for (int i = 0; i < 2; ++i) {
    const QPointF at(10, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, button.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, button.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &press);
    QCoreApplication::sendEvent(&button, &release);
  }
  EXPECT_EQ(clicks, 2);
  ASSERT_EQ(dialogs_.messages().size(), 2);
  EXPECT_EQ(dialogs_.messages()[1].text, "No existe la tabla \"K\\Areas\"");
}

TEST_F(ApplicationTest, PasswordComesFromTheUserSettingsWithTheInstituteDefault) {
  // The settings file goes to a folder of the test's own: the user's configuration stays out of
  // reach (test mode of QStandardPaths does not move it on Windows).
  QTemporaryDir dir;
  const QSettings::Format format = UserSettings().format();
  QDir usual = QFileInfo(UserSettings().fileName()).dir();  // .../Tabulex/Tabulex.ini
  usual.cdUp();
  QSettings::setPath(format, QSettings::UserScope, dir.path());
  ASSERT_TRUE(UserSettings().fileName().startsWith(dir.path())) << UserSettings().fileName().toStdString();
  // A file on every system: on Windows never the registry.
  EXPECT_TRUE(UserSettings().fileName().endsWith(QDir::separator() == '/' ? "Tabulex.conf" : "Tabulex.ini"))
      << UserSettings().fileName().toStdString();
  EXPECT_EQ(PasswordSetting::password(), "kelpav7");
  PasswordSetting::setPassword("otra");
  EXPECT_EQ(PasswordSetting::password(), "otra");
  EXPECT_TRUE(QFileInfo::exists(UserSettings().fileName()));
  QSettings::setPath(format, QSettings::UserScope, usual.path());
}
