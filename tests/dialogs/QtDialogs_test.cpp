// The real dialogs, driven headless: a timer inspects and closes each modal
// box as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "QtDialogs.h"
#include "SaveFilter.h"

using namespace tabulex;

namespace {

// Runs `inspect` on the modal widget once it is up (polling the event loop).
void whenModalShows(std::function<void(QWidget*)> inspect) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, inspect] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      inspect(w);
    }
  });
  timer->start(10);
}

}  // namespace

TEST(QtDialogs, MessageBoxesBearTheTitleAnIconPerKindAndOneOkButton) {
  QCoreApplication::setApplicationName("Tabulex");
  QtDialogs dialogs;
  struct Case {
    std::function<void()> show;
    QMessageBox::Icon icon;
  };
  const QList<Case> cases = {
      {[&] { dialogs.information(nullptr, "mensaje"); }, QMessageBox::NoIcon},
      {[&] { dialogs.warning(nullptr, "mensaje"); }, QMessageBox::Warning},
      {[&] { dialogs.error(nullptr, "mensaje"); }, QMessageBox::Critical},
  };
  for (const Case& tc : cases) {
    bool inspected = false;
    whenModalShows([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->windowTitle(), "Tabulex");
      EXPECT_EQ(box->text(), "mensaje");
      EXPECT_EQ(box->icon(), tc.icon);
      ASSERT_EQ(box->buttons().size(), 1);
      EXPECT_EQ(box->standardButton(box->buttons().first()), QMessageBox::Ok);
      inspected = true;
      box->buttons().first()->click();
    });
    tc.show();
    EXPECT_TRUE(inspected);
  }
}

TEST(QtDialogs, NameFiltersFromTheTypeList) {
  EXPECT_EQ(qtNameFilters("Hiper Texto HTML|*.html|XML|*.xml|Excel XLS|*.xls|Texto (separado por comas)|*.txt|Excel XLSX|*.xlsx"),
            (QStringList{"Hiper Texto HTML (*.html)", "XML (*.xml)", "Excel XLS (*.xls)",
                         "Texto (separado por comas) (*.txt)", "Excel XLSX (*.xlsx)"}));
  EXPECT_EQ(qtNameFilters("Todos|*.a;*.b|Suelto"), QStringList{"Todos (*.a *.b)"});
}

TEST(QtDialogs, SaveDialogStartsOnTheTypeAndPutsBackTheNameOnTypeChange) {
  QtDialogs dialogs;
  QTemporaryDir dir;
  Dialogs::SaveRequest request;
  request.fileName = "todo.xls";
  request.folder = dir.path();
  request.filter = "Hiper Texto HTML|*.html|XML|*.xml|Excel XLS|*.xls|Texto (separado por comas)|*.txt|Excel XLSX|*.xlsx";
  request.filterIndex = 3;
  QList<QPair<int, QString>> hookCalls;
  request.onTypeChange = [&](int index, const QString& name) {
    hookCalls.append({index, name});
    return QString("elegido.txt");
  };
  QString startFilter, nameAfterChange, startFolder;
  QStringList typeLabels;
  bool confirmsOverwrite = true;
  whenModalShows([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    startFilter = dialog->selectedNameFilter();
    confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    startFolder = dialog->directory().absolutePath();
    auto* combo = dialog->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(combo, nullptr);
    for (int i = 0; i < combo->count(); ++i) typeLabels << combo->itemText(i);
    combo->setCurrentIndex(3);  // the user picks "Texto"
    emit combo->activated(3);
    emit combo->textActivated(combo->itemText(3));
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    nameAfterChange = edit->text();
    QMetaObject::invokeMethod(dialog, "accept");
  });
  const auto answer = dialogs.saveFileName(nullptr, request);
  EXPECT_TRUE(startFilter == "Excel XLS" || startFilter == "Excel XLS (*.xls)") << startFilter.toStdString();
  EXPECT_EQ(startFolder, QDir(dir.path()).absolutePath()) << "opens in the folder asked for";
  EXPECT_EQ(typeLabels, QStringList({"Hiper Texto HTML", "XML", "Excel XLS", "Texto (separado por comas)", "Excel XLSX"}))
      << "the labels stand alone, without their patterns";
  EXPECT_FALSE(confirmsOverwrite);
  // The hook gets the new type and the name in the dialog (Qt may already have
  // swapped a known extension), and its answer is what the dialog then holds.
  ASSERT_EQ(hookCalls.size(), 1);
  EXPECT_EQ(hookCalls[0].first, 4);
  EXPECT_TRUE(hookCalls[0].second.startsWith("todo.")) << hookCalls[0].second.toStdString();
  EXPECT_EQ(nameAfterChange, "elegido.txt");
  EXPECT_TRUE(answer.accepted);
  EXPECT_EQ(answer.filterIndex, 4);
  EXPECT_EQ(answer.path, dir.filePath("elegido.txt"));
}

TEST(QtDialogs, CancelledSaveAndOpenAnswerNothing) {
  QtDialogs dialogs;
  whenModalShows([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  Dialogs::SaveRequest request;
  request.fileName = "x.xls";
  request.filter = "Excel XLS|*.xls";
  EXPECT_FALSE(dialogs.saveFileName(nullptr, request).accepted);
  QTemporaryDir dir;
  QString openFolder;
  whenModalShows([&](QWidget* w) {
    openFolder = qobject_cast<QFileDialog*>(w)->directory().absolutePath();
    qobject_cast<QDialog*>(w)->reject();
  });
  EXPECT_TRUE(dialogs.openFileName(nullptr, dir.path()).isEmpty());
  EXPECT_EQ(openFolder, QDir(dir.path()).absolutePath());
}
