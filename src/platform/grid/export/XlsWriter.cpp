#include "XlsWriter.h"

#include <stdexcept>

#include "AtomicFile.h"
#include "Biff8Sst.h"
#include "OleStream.h"
#include "WorkbookCell.h"
#include "XlsRecords.h"

namespace tabulex {

namespace {

quint16 xfOf(WorkbookCell::Kind kind) {
  switch (kind) {
    case WorkbookCell::Date:
      return xls::XfDate;
    case WorkbookCell::Time:
      return xls::XfTime;
    case WorkbookCell::DateTime:
      return xls::XfDateTime;
    default:
      return xls::XfGeneral;
  }
}

// Writes one worksheet. The shared strings are collected on a first walk
// (`collect` true, records only counted) and looked up on the second.
class SheetWriter {
 public:
  SheetWriter(const GridContent& content, const ExportOptions& options, Biff8Sst& sst)
      : content_(content), options_(options), sst_(sst) {
    for (const auto& column : content.columns) pixels_.push_back(column.width);
  }

  void write(Biff8Stream& s, const SheetSpan& span, bool first, bool collect) {
    const int columns = content_.columnCount();
    const int titleRows = titleRows_;  // the title comes first on every worksheet
    xls::beginSheet(s, static_cast<int>(span.endLine - span.firstLine + 1) + titleRows, pixels_, first);
    if (titleRows) text(s, 0, 0, xls::XfGeneral, options_.title.left(kMaxCellText), collect);
    for (int c = 0; c < columns; ++c)
      text(s, titleRows, c, xls::XfHeader, content_.columns[c].caption.left(kMaxCellText), collect);
    int row = titleRows + 1;
    for (qint64 line = span.firstLine; line < span.endLine; ++line, ++row) {
      if (line == content_.rowCount()) {
        for (int c = 0; c < columns; ++c) xls::blank(s, row, c, xls::XfFooter);
        continue;
      }
      for (int c = 0; c < columns; ++c) {
        const WorkbookCell cell = workbookCell(content_, static_cast<int>(line), c, options_.nativeFormat);
        if (cell.kind == WorkbookCell::Text) {
          text(s, row, c, xls::XfGeneral, cell.text, collect);
        } else if (cell.kind != WorkbookCell::Empty) {
          xls::number(s, row, c, xfOf(cell.kind), cell.number);
        }
      }
    }
    xls::endSubstream(s);
  }

 private:
  void text(Biff8Stream& s, int row, int column, quint16 xf, const QString& value, bool collect) {
    if (value.isEmpty()) {
      xls::blank(s, row, column, xf);
      return;
    }
    xls::labelSst(s, row, column, xf, collect ? sst_.add(value) : sst_.indexOf(value));
  }

  const GridContent& content_;
  const ExportOptions& options_;
  Biff8Sst& sst_;
  std::vector<int> pixels_;
  int titleRows_ = options_.title.isEmpty() ? 0 : 1;
};

}  // namespace

void XlsWriter::write(const QString& path, const GridContent& content, const ExportOptions& options) {
  if (content.columnCount() > xls::kMaxColumns) {
    throw std::runtime_error(
        QStringLiteral("No se puede guardar %1 como Excel XLS: tiene %2 columnas y el formato admite %3; "
                       "guárdelo como Excel XLSX")
            .arg(path)
            .arg(content.columnCount())
            .arg(xls::kMaxColumns)
            .toStdString());
  }
  AtomicFile file(path);  // fails early, before the grid is walked

  const std::vector<SheetSpan> sheets = planSheets(content.rowCount(), xls::kMaxRows - (options.title.isEmpty() ? 0 : 1));
  std::vector<QString> names;
  for (size_t i = 0; i < sheets.size(); ++i) names.push_back(sheetName(static_cast<int>(i)));

  // First walk: the shared strings and each worksheet's size, so that the
  // sheet list in the globals can give every sheet's offset.
  Biff8Sst sst;
  SheetWriter sheetWriter(content, options, sst);
  std::vector<qint64> sizes;
  for (size_t i = 0; i < sheets.size(); ++i) {
    Biff8Stream counter([](const char*, qsizetype) {});
    sheetWriter.write(counter, sheets[i], i == 0, true);
    counter.flush();
    sizes.push_back(counter.position());
  }

  Biff8Stream globals;
  std::vector<qint64> offsetFields;
  xls::writeGlobals(globals, names, sst, offsetFields);
  qint64 offset = globals.position();
  for (size_t i = 0; i < sheets.size(); ++i) {
    globals.patchU32(offsetFields[i], static_cast<quint32>(offset));
    offset += sizes[i];
  }

  OleStream ole(file.takeDescriptor(), file.tempPath(), "Workbook", path);
  ole.write(globals.data().constData(), globals.data().size());
  for (size_t i = 0; i < sheets.size(); ++i) {
    Biff8Stream sheet([&ole](const char* data, qsizetype size) { ole.write(data, size); });
    sheetWriter.write(sheet, sheets[i], i == 0, false);
    sheet.flush();
  }
  ole.close();
  file.commit();
}

}  // namespace tabulex
