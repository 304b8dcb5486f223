#include "SaveCommand.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <array>

#include "Dialogs.h"
#include "GridExport.h"
#include "StaleTemporaries.h"

namespace tabulex {

const QString SaveCommand::kFileTypes = QStringLiteral(
    "Hiper Texto HTML|*.html|XML|*.xml|Excel XLS|*.xls|Texto (separado por comas)|*.txt|Excel XLSX|*.xlsx");

namespace {

// One row per type of kFileTypes, in its order.
struct TypeRow {
  const char* extension;
  bool nativeFormat;
  const char* separator;
};
constexpr std::array<TypeRow, 5> kTypes{{
    {"html", false, ""},
    {"xml", false, ""},
    {"xls", true, ""},
    {"txt", false, ","},
    {"xlsx", true, ""},
}};

bool validIndex(int filterIndex) { return filterIndex >= 1 && filterIndex <= static_cast<int>(kTypes.size()); }

// The wait cursor while a file is written, restored however the writing ends.
class BusyCursor {
 public:
  BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

QString SaveCommand::SaveDialog1TypeChange(int filterIndex, const QString& fileName) {
  if (!validIndex(filterIndex)) return fileName;
  return replaceExtension(fileName, QString::fromLatin1(kTypes[filterIndex - 1].extension));
}

bool SaveCommand::exportCallFor(int filterIndex, ExportCall& call) {
  if (!validIndex(filterIndex)) return false;
  const TypeRow& row = kTypes[filterIndex - 1];
  call = ExportCall{};
  call.expand = true;
  call.nativeFormat = row.nativeFormat;
  call.separator = QString::fromLatin1(row.separator);
  call.fileExtension = QString::fromLatin1(row.extension);
  return true;
}

void SaveCommand::GuardarRegistrosDxDbGrid(const QString& V_archivo, bool V_todos, const ActiveGrid& grid) const {
  Dialogs::SaveRequest request;
  request.fileName = V_archivo;
  request.folder = lastFolder_;
  request.filter = kFileTypes;
  request.filterIndex = kDefaultType;
  request.onTypeChange = &SaveCommand::SaveDialog1TypeChange;
  const Dialogs::SaveAnswer answer = Dialogs::instance().saveFileName(parent_, request);
  if (!answer.accepted) return;
  lastFolder_ = QFileInfo(answer.path).absolutePath();

  ExportCall call;
  if (!exportCallFor(answer.filterIndex, call)) return;
  if (!grid.shownRows) {
    exportGridToFile(answer.path, nullptr, call.expand, V_todos, call.nativeFormat, call.separator, call.beginString,
                     call.endString, call.fileExtension);
    return;
  }
  BusyCursor busy;
  // What a crash or a kill left of an earlier save here goes now (only our
  // own temporary files, older than a day).
  removeStaleTemporaries(QFileInfo(answer.path).absolutePath());
  GridContent content;
  if (!V_todos && grid.selectedRows) content = grid.selectedRows();
  // Without a selection "Guardar selección" writes what the view shows.
  if (V_todos || content.rows.empty()) content = grid.shownRows();
  exportGridToFile(answer.path, &content, call.expand, V_todos, call.nativeFormat, call.separator, call.beginString,
                   call.endString, call.fileExtension);
}

}  // namespace tabulex
