// The test double answers from its queues, records what was shown, and never
// blocks; an unexpected modal point fails loudly.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <stdexcept>

#include "QtDialogs.h"
#include "ScriptedDialogs.h"

using namespace tabulex;

// The inner scope ends the object's lifetime, so the check below shows that destroying an
// installed ScriptedDialogs puts a QtDialogs back as the instance.
TEST(ScriptedDialogs, InstallsItselfAndRestoresTheQtDialogsWhenGone) {
  {
    ScriptedDialogs scripted;
    scripted.install();
    EXPECT_EQ(&Dialogs::instance(), &scripted);
  }
  EXPECT_NE(dynamic_cast<QtDialogs*>(&Dialogs::instance()), nullptr);
}

TEST(ScriptedDialogs, RecordsMessagesWithKindTitleAndText) {
  // Every recorded message is expected to carry this application name as its title, because the
  // calls pass only the text.
  QCoreApplication::setApplicationName("Tabulex");
  ScriptedDialogs d;
  d.information(nullptr, "uno");
  d.warning(nullptr, "dos");
  d.error(nullptr, "tres");
  ASSERT_EQ(d.messages().size(), 3);
  EXPECT_EQ(d.messages()[0].kind, ScriptedDialogs::Kind::Information);
  EXPECT_EQ(d.messages()[1].kind, ScriptedDialogs::Kind::Warning);
  EXPECT_EQ(d.messages()[2].kind, ScriptedDialogs::Kind::Error);
  EXPECT_EQ(d.messages()[2].text, "tres");
  for (const auto& m : d.messages()) EXPECT_EQ(m.title, "Tabulex");
}

TEST(ScriptedDialogs, OpenAnswersInOrderAndThrowsWhenNoneIsLeft) {
  ScriptedDialogs d;
  d.queueOpenFileName("/a/b.db");
  // An empty name is an answer like any other, returned in its turn; it does not end the queue.
  d.queueOpenFileName("");
  EXPECT_EQ(d.openFileName(nullptr), "/a/b.db");
  EXPECT_EQ(d.openFileName(nullptr), "");
  // The third call finds the queue empty and throws, yet it is still counted, so openFileCalls
  // reports 3.
  EXPECT_THROW(d.openFileName(nullptr), std::logic_error);
  EXPECT_EQ(d.openFileCalls(), 3);
  EXPECT_EQ(d.pendingAnswers(), 0);
}

TEST(ScriptedDialogs, SaveScriptTypesThenChangesTypesThroughTheHook) {
  ScriptedDialogs d;
  QList<QPair<int, QString>> hookCalls;
  Dialogs::SaveRequest request;
  request.fileName = "todo.xls";
  request.filter = "A|*.a|B|*.b|C|*.c";
  request.filterIndex = 3;
  // The hook gets the chosen type's index and the current name, and returns the new name.
  request.onTypeChange = [&](int index, const QString& name) {
    hookCalls.append({index, name});
    return name + QString::number(index);
  };

  // Traced: the script types "datos", then picks type 1, so the hook returns "datos1". It then
  // picks type 2, so the hook returns "datos12". The answer joins "/tmp/x" with that name, and its
  // filterIndex is the last type picked, 2, not the request's 3.
  d.queueSave(ScriptedDialogs::SaveScript{true, "/tmp/x", "datos", {1, 2}});
  const auto answer = d.saveFileName(nullptr, request);
  EXPECT_TRUE(answer.accepted);
  EXPECT_EQ(answer.filterIndex, 2);
  EXPECT_EQ(answer.path, "/tmp/x/datos12");
  ASSERT_EQ(hookCalls.size(), 2);
  EXPECT_EQ(hookCalls[0], qMakePair(1, QString("datos")));
  EXPECT_EQ(hookCalls[1], qMakePair(2, QString("datos1")));

  // A refused script leaves the path empty whatever folder it names.
  d.queueSave(ScriptedDialogs::SaveScript{false, "/tmp/x", {}, {}});
  const auto cancelled = d.saveFileName(nullptr, request);
  EXPECT_FALSE(cancelled.accepted);
  EXPECT_TRUE(cancelled.path.isEmpty());

  // Both requests are recorded, the cancelled one included, exactly as they were passed.
  ASSERT_EQ(d.saveRequests().size(), 2);
  EXPECT_EQ(d.saveRequests()[1].fileName, "todo.xls");
  EXPECT_EQ(d.saveRequests()[1].filterIndex, 3);
  EXPECT_THROW(d.saveFileName(nullptr, request), std::logic_error);
}

TEST(ScriptedDialogs, ModalWindowIsHandedToTheScriptWithoutBlocking) {
  ScriptedDialogs d;
  QDialog dialog;
  dialog.setWindowTitle("Opciones");
  auto* box = new QCheckBox(&dialog);
  // The script runs in place of an event loop. It may change the dialog's children, and the code
  // it returns becomes both execModal's result and dialog.result().
  d.queueExecModal([](QDialog* shown) {
    shown->findChild<QCheckBox*>()->setChecked(true);
    return int(QDialog::Accepted);
  });
  EXPECT_EQ(d.execModal(&dialog), QDialog::Accepted);
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(d.modalTitles(), QStringList{"Opciones"});
  EXPECT_THROW(d.execModal(&dialog), std::logic_error);
}

TEST(ScriptedDialogs, PreviewPaintsIntoAPdfAfterTheScriptedSetUp) {
  ScriptedDialogs d;
  QPrinter printer(QPrinter::HighResolution);
  // This set-up runs on the printer before the paint callback, which is why the callback reads
  // Landscape.
  d.queuePrintPreview([](QPrinter* p) { p->setPageOrientation(QPageLayout::Landscape); });
  QPageLayout::Orientation seen = QPageLayout::Portrait;
  QDialog window;
  d.showPreview(&window, &printer, [&seen](QPrinter* p) {
    seen = p->pageLayout().orientation();
    QPainter painter(p);
    painter.drawText(QPointF(100, 100), "Reporte de prueba");
  });
  // No set-up is queued for the second preview, yet it still paints, and into a PDF file of its
  // own.
  d.showPreview(&window, &printer, [](QPrinter* p) {
    QPainter painter(p);
    painter.drawText(QPointF(100, 100), "Segunda vista");
  });
  EXPECT_EQ(seen, QPageLayout::Landscape);
  ASSERT_EQ(d.previews().size(), 2);
  EXPECT_NE(d.previews()[0].outputFile, d.previews()[1].outputFile);

  // This needs pdftotext on the PATH and waits at most 20 seconds for it; the first PDF must hold
  // the drawn text.
  QProcess pdftotext;
  pdftotext.start("pdftotext", {d.previews()[0].outputFile, "-"});
  ASSERT_TRUE(pdftotext.waitForFinished(20000));
  EXPECT_TRUE(QString::fromUtf8(pdftotext.readAllStandardOutput()).contains("Reporte de prueba"));
}
