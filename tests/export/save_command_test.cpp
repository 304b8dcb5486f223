/*
 * Drives SaveCommand through a scripted dialog. Each test queues the user's answer: cancel or
 * confirm, folder, typed name and file-type changes. It then checks the dialog request, which file
 * was written, and which rows went in. activeGrid gives the command two producers: the view's rows
 * in sorted order 2, 0, 1, and the rows listed in selected. The command picks one by its save-all
 * flag. Other tests cover the per-type export settings, a grid-less page, a failing file creation,
 * and clean-up of temporary files older than a day.
 */
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <ctime>
#include <memory>

#include "ExportTestSupport.h"
#include "FileCreationError.h"
#include "SaveCommand.h"
#include "ScriptedDialogs.h"

namespace tabulex::testing {
namespace {

class SaveCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { dialogs.install(); }
  // The scripted dialogs are installed globally in SetUp, so the global instance is cleared here
  // to leave no pointer to this fixture's member after it is destroyed.
  void TearDown() override { Dialogs::setInstance(nullptr); }

  // The active grid: the view shows rows 2, 0, 1 (sorted) and has `selected`.
  SaveCommand::ActiveGrid activeGrid() {
    return {[this] { return contentOf(*data, {2, 0, 1}); }, [this] { return contentOf(*data, selected); }};
  }
  void confirm(QList<int> typeChanges = {}, const QString& typedName = {}) {
    dialogs.queueSave(ScriptedDialogs::SaveScript{true, dir.path(), typedName, typeChanges});
  }
  // The names of the first column in a saved text file, header and footer left out.
  QStringList namesInText(const QString& file) {
    // Worked case: three rows give header, three rows, footer and the empty string after the last
    // CR LF, six entries; i runs 1 to 3, so the header and the last two entries are skipped.
    QStringList lines = decodeUtf16File(dir.filePath(file)).split(QStringLiteral("\r\n"));
    QStringList names;
    for (int i = 1; i + 2 < lines.size(); ++i) names << lines[i].section(QLatin1Char(','), 0, 0);
    return names;
  }

  ScriptedDialogs dialogs;
  QTemporaryDir dir;
  std::unique_ptr<TableDataset> data{courseData()};
  std::vector<int> selected;
  SaveCommand command;
};

TEST_F(SaveCommandTest, TheDialogOpensOnExcelXlsWithTheProposedName) {
  for (const char* name : {"todo.xls", "sele.xls"}) {
    dialogs.queueSave(ScriptedDialogs::SaveScript{false, {}, {}, {}});
    // The first script cancels each time, so these calls only record the dialog request.
    command.GuardarRegistrosDxDbGrid(QString::fromLatin1(name), true, activeGrid());
    const Dialogs::SaveRequest& request = dialogs.saveRequests().last();
    EXPECT_EQ(request.fileName, QString::fromLatin1(name));
    EXPECT_EQ(request.filter, QStringLiteral("Hiper Texto HTML|*.html|XML|*.xml|Excel XLS|*.xls|Texto (separado por "
                                             "comas)|*.txt|Excel XLSX|*.xlsx"));
    // Filter indexes are 1-based in the order of the filter string, so 3 is Excel XLS and 4 is the
    // comma-separated text type.
    EXPECT_EQ(request.filterIndex, 3);
    ASSERT_TRUE(request.onTypeChange);
    EXPECT_EQ(request.onTypeChange(4, QString::fromLatin1(name)), QString::fromLatin1(name).replace(QStringLiteral("xls"), QStringLiteral("txt")));
  }
  EXPECT_TRUE(filesIn(dir.path()).isEmpty());  // cancelled: nothing written
}

TEST_F(SaveCommandTest, TypeChangeGivesTheProposedNameTheTypesExtension) {
  const std::pair<int, const char*> cases[] = {{1, "todo.html"}, {2, "todo.xml"}, {3, "todo.xls"},
                                               {4, "todo.txt"},  {5, "todo.xlsx"}, {6, "todo.xls"}};
  for (const auto& [index, expected] : cases) {
    EXPECT_EQ(SaveCommand::SaveDialog1TypeChange(index, QStringLiteral("todo.xls")), QString::fromLatin1(expected));
  }
  EXPECT_EQ(SaveCommand::SaveDialog1TypeChange(1, QStringLiteral("informe")), QStringLiteral("informe.html"));
}

TEST_F(SaveCommandTest, EachTypeWritesItsFileWithItsArguments) {
  struct Case {
    int type;
    const char* file;
    bool native;
    const char* separator;
  };
  const Case cases[] = {{1, "todo.html", false, ""}, {2, "todo.xml", false, ""}, {3, "todo.xls", true, ""},
                        {4, "todo.txt", false, ","}, {5, "todo.xlsx", true, ""}};
  for (const Case& c : cases) {
    SaveCommand::ExportCall call;
    ASSERT_TRUE(SaveCommand::exportCallFor(c.type, call));
    EXPECT_TRUE(call.expand);
    EXPECT_EQ(call.nativeFormat, c.native) << c.type;
    EXPECT_EQ(call.separator, QString::fromLatin1(c.separator)) << c.type;
    EXPECT_TRUE(call.beginString.isEmpty() && call.endString.isEmpty());

    // Each type writes into its own folder, so a file left by an earlier case cannot satisfy the
    // check.
    QTemporaryDir folder;
    dialogs.queueSave(ScriptedDialogs::SaveScript{true, folder.path(), {}, {c.type}});
    command.GuardarRegistrosDxDbGrid(QStringLiteral("todo.xls"), true, activeGrid());
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QString::fromLatin1(c.file)))) << c.file;
  }
  SaveCommand::ExportCall call;
  EXPECT_FALSE(SaveCommand::exportCallFor(0, call));
  EXPECT_FALSE(SaveCommand::exportCallFor(6, call));
}

TEST_F(SaveCommandTest, ExcelTypesKeepNumbersAsNumbers) {
  confirm({5});
  command.GuardarRegistrosDxDbGrid(QStringLiteral("todo.xls"), true, activeGrid());
  const QJsonValue ages = python(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps([type(ws.cell(row=r, column=3).value).__name__ for r in (2, 3, 4)]))
)"),
                                 {dir.filePath(QStringLiteral("todo.xlsx"))});
  // Row 2 is the first row of the view (data row 2), whose age is empty and is written as no
  // value; the other two are whole numbers.
  EXPECT_EQ(ages.toArray(), toJson({QStringLiteral("NoneType"), QStringLiteral("int"), QStringLiteral("int")}));
}

TEST_F(SaveCommandTest, GuardarVistaWritesEveryShownRowInViewOrder) {
  selected = {1};
  confirm({4});
  // The second argument true saves the whole view, so the selection of row 1 is ignored and the
  // rows come out as 2, 0, 1.
  command.GuardarRegistrosDxDbGrid(QStringLiteral("todo.xls"), true, activeGrid());
  EXPECT_EQ(namesInText(QStringLiteral("todo.txt")),
            (QStringList{QStringLiteral("Ñandú 東京"), QStringLiteral("Ana Pérez"), QStringLiteral("Bruno <b>&</b>")}));
}

TEST_F(SaveCommandTest, GuardarSeleccionWritesTheSelectedRowsOrAllWhenNoneIsSelected) {
  selected = {0, 1};
  confirm({4});
  command.GuardarRegistrosDxDbGrid(QStringLiteral("sele.xls"), false, activeGrid());
  EXPECT_EQ(namesInText(QStringLiteral("sele.txt")), (QStringList{QStringLiteral("Ana Pérez"), QStringLiteral("Bruno <b>&</b>")}));

  selected.clear();
  confirm({4});
  // With nothing selected, the selection save falls back to every row: three names.
  command.GuardarRegistrosDxDbGrid(QStringLiteral("sele.xls"), false, activeGrid());
  EXPECT_EQ(namesInText(QStringLiteral("sele.txt")).size(), 3);
}

TEST_F(SaveCommandTest, OnThePageWithoutAGridTheDialogOpensAndNothingIsWritten) {
  confirm();
  command.GuardarRegistrosDxDbGrid(QStringLiteral("todo.xls"), true, SaveCommand::ActiveGrid{});
  EXPECT_EQ(dialogs.saveRequests().size(), 1);
  EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

TEST_F(SaveCommandTest, AFileThatCannotBeCreatedPropagatesAndRestoresTheCursor) {
  // The folder returned by the dialog does not exist, so creating the file fails. The exception
  // must still leave the override cursor unset and leave no file in dir.
  dialogs.queueSave(ScriptedDialogs::SaveScript{true, dir.filePath(QStringLiteral("no/existe")), {}, {}});
  EXPECT_THROW(command.GuardarRegistrosDxDbGrid(QStringLiteral("todo.xls"), true, activeGrid()), FileCreationError);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

// A save removes what a crash left of an earlier one in that folder (our own
// temporary files older than a day) and nothing else.
TEST_F(SaveCommandTest, ASaveRemovesOurTemporaryFilesLeftByACrashOlderThanADay) {
  // Two days back, safely past the one-day age limit.
  const std::time_t old = std::time(nullptr) - 2 * 86400;
  const QStringList names = {QStringLiteral(".tabulex-89abcdef.todo.xls.tmp"), QStringLiteral(".tabulex-01234567.x.tmp"),
                             QStringLiteral(".todo.xls.89abcdef.tmp")};
  for (const QString& name : names) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
  }
  // Only names[0] and names[2] are aged. names[1] has the tabulex form but is fresh; names[2] is
  // old but not in that form. So only names[0] is removed. The file is opened read-write here so
  // that its modification time can be set.
  for (const QString& name : {names[0], names[2]}) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::fromSecsSinceEpoch(old), QFileDevice::FileModificationTime));
  }
  confirm({4});
  command.GuardarRegistrosDxDbGrid(QStringLiteral("todo.xls"), true, activeGrid());
  EXPECT_EQ(filesIn(dir.path()), (QStringList{names[1], names[2], QStringLiteral("todo.txt")}));
}

}  // namespace
}  // namespace tabulex::testing
