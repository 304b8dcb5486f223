// The about box: F1 anywhere in the window and the bottom strip's context menu show the
// program's version and licence through Dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "AboutBox.h"
#include "Application.h"
#include "ScriptedDialogs.h"

using namespace tabulex;

namespace {

class AboutBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<Application>(argc_, argv_);
    dialogs_.install();
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    edit_ = new QLineEdit(window_.get());
    strip_ = new QFrame(window_.get());
    new QLabel(QStringLiteral("Tabulex — estadísticas de inscripción"), strip_);
    layout->addWidget(edit_);
    layout->addWidget(strip_);
    installAboutBox(window_.get(), strip_);
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    edit_->setFocus();
  }
  void TearDown() override {
    window_.reset();
    app_.reset();
  }

  char program_[32] = "Tabulex.exe";
  char* argv_[2] = {program_, nullptr};
  int argc_ = 1;
  std::unique_ptr<Application> app_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<QWidget> window_;
  QLineEdit* edit_ = nullptr;
  QFrame* strip_ = nullptr;
};

void expectAbout(const ScriptedDialogs& dialogs) {
  ASSERT_EQ(dialogs.messages().size(), 1);
  const ScriptedDialogs::Message& m = dialogs.messages().first();
  EXPECT_EQ(m.kind, ScriptedDialogs::Kind::Information);
  EXPECT_EQ(m.title, "Tabulex");
  EXPECT_TRUE(m.text.startsWith(QStringLiteral("Tabulex " TABULEX_VERSION "\n"))) << m.text.toStdString();
  for (const char* part : {"software libre", "versión 3 o posterior", "GPL-3.0-or-later", "sin garantía"})
    EXPECT_TRUE(m.text.contains(QString::fromUtf8(part))) << part;
}

}  // namespace

TEST_F(AboutBoxTest, F1FromAFieldOfTheWindowShowsVersionAndLicence) {
  QTest::keyClick(edit_, Qt::Key_F1);
  expectAbout(dialogs_);
  EXPECT_TRUE(edit_->text().isEmpty()) << "F1 types nothing into the field";
}

TEST_F(AboutBoxTest, TheStripsContextMenuOffersIt) {
  EXPECT_EQ(strip_->contextMenuPolicy(), Qt::ActionsContextMenu);
  ASSERT_EQ(strip_->actions().size(), 1);
  QAction* about = strip_->actions().first();
  EXPECT_EQ(about->text(), "Acerca de Tabulex");
  about->trigger();
  expectAbout(dialogs_);
}
