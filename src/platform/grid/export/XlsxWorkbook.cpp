#include "XlsxWorkbook.h"

#include <algorithm>
#include <optional>

#include "AtomicFile.h"
#include "InterruptsHeld.h"
#include "FileCreationError.h"
#include "SpoolFile.h"
#include "WorkbookCell.h"
#include "WorksheetXml.h"
#include "XlsxChartParts.h"
#include "XlsxParts.h"
#include "OrderedPipeline.h"
#include "RowRanges.h"
#include "ZipPackage.h"

namespace tabulex {

namespace {

constexpr qint64 kMaxRows = 1048576;
constexpr int kMaxSheetName = 31;

int styleOf(WorkbookCell::Kind kind) {
  switch (kind) {
    case WorkbookCell::Date:
      return kXlsxDate;
    case WorkbookCell::Time:
      return kXlsxTime;
    case WorkbookCell::DateTime:
      return kXlsxDateTime;
    default:
      return kXlsxPlain;
  }
}

// The temporary file's path, its descriptor closed: the archive opens it itself.
QString releasedPath(AtomicFile& file) {
  file.releaseDescriptor();
  return file.tempPath();
}

}  // namespace

struct XlsxWorkbook::Impl {
  AtomicFile file;  // declared first: the archive is closed before its file goes
  ZipPackage zip;
  bool large;
  QStringList sheetNames;
  // The worksheet being written; the rows of one filled in parts wait in
  // `spool` until its size, which its head states, is known.
  std::optional<WorksheetXml> sheet;
  std::unique_ptr<SpoolFile> spool;
  std::vector<int> sheetWidths;
  int sheetColumns = 0;
  int usedColumns = 0;
  bool partsOpen = false;  // a worksheet filled by appendRows until endSheet
  bool partsNative = false;
  std::string extraTypes;  // content types of drawings and charts
  int drawings = 0;
  int charts = 0;

  Impl(const QString& path, bool large, ParallelDeflate::Engine engine)
      : file(path), zip(releasedPath(file), path, engine), large(large) {}

  [[noreturn]] void fail(const QString& reason) const { throw FileCreationError(file.targetPath(), reason); }

  int sheetIndex() const { return static_cast<int>(sheetNames.size()) - 1; }

  void beginEntry(qint64 rows) {
    zip.beginEntry(xlsx_parts::worksheetPath(sheetIndex()).c_str(), large);
    zip.write(WorksheetXml::head(sheetWidths, rows, usedColumns, sheetIndex() == 0));
  }

  // Opens the worksheet `name` with the title and header rows of `content`.
  // `rows`, the sheet's whole row count, or -1 when not known yet.
  void startSheet(const QString& name, const GridContent& content, const ExportOptions& options, qint64 rows) {
    for (const QString& taken : sheetNames) {
      if (taken.compare(name, Qt::CaseInsensitive) == 0) fail(QStringLiteral("ya hay una hoja %1").arg(name));
    }
    sheetNames.append(name);
    sheetWidths.clear();
    for (const auto& column : content.columns) sheetWidths.push_back(column.width);
    sheetColumns = content.columnCount();
    usedColumns = std::max(sheetColumns, options.title.isEmpty() ? 0 : 1);
    if (rows >= 0) {
      beginEntry(rows);
      sheet.emplace([this](std::string_view bytes) { zip.write(bytes); });
    } else {
      spool = std::make_unique<SpoolFile>(file.targetPath());
      sheet.emplace([this](std::string_view bytes) { spool->append(bytes); });
    }
    if (!options.title.isEmpty()) {
      sheet->beginRow();
      sheet->text(0, options.title.left(kMaxCellText), kXlsxTitle);
      sheet->endRow();
    }
    sheet->beginRow();
    for (int c = 0; c < sheetColumns; ++c) sheet->text(c, content.columns[c].caption.left(kMaxCellText), kXlsxHeader);
    sheet->endRow();
  }

  static void writeRowsTo(WorksheetXml& xml, const GridContent& content, bool nativeFormat, qint64 first, qint64 end) {
    CellValue value;
    CellDisplayText format;
    for (qint64 line = first; line < end; ++line) {
      xml.beginRow();
      const int row = content.rows[static_cast<std::size_t>(line)];
      for (int c = 0; c < content.columnCount(); ++c) {
        if (content.dataset->cellValue(row, content.columns[static_cast<std::size_t>(c)].field, value)) {
          const WorkbookCellView cell = workbookCell(value, format, nativeFormat);
          if (cell.kind == WorkbookCell::Text)
            xml.text(c, cell.text);
          else if (cell.kind != WorkbookCell::Empty)
            xml.number(c, cell.number, styleOf(cell.kind));
          continue;
        }
        const WorkbookCell cell = workbookCell(content, static_cast<int>(line), c, nativeFormat);
        if (cell.kind == WorkbookCell::Text)
          xml.text(c, cell.text);
        else if (cell.kind != WorkbookCell::Empty)
          xml.number(c, cell.number, styleOf(cell.kind));
      }
      xml.endRow();
    }
  }

  // Large grids are made in pieces of rows on every processor, each piece's
  // XML passed on in order while later ones are made; the compression of
  // what is passed on runs on other threads too. Memory stays that of a few
  // pieces, each buffer reused.
  void writeRows(const GridContent& content, bool nativeFormat, qint64 first, qint64 end) {
    constexpr int kRowsPerPiece = 1000;
    if (end - first < 2 * kRowsPerPiece || RowRanges::processors() < 2) {
      writeRowsTo(*sheet, content, nativeFormat, first, end);
      return;
    }
    RowRanges::warmUp(content);
    const qint64 before = sheet->rowCount();
    const auto pieceBegin = [&](int piece) { return std::min(end, first + static_cast<qint64>(piece) * kRowsPerPiece); };
    const int pieces = static_cast<int>((end - first + kRowsPerPiece - 1) / kRowsPerPiece);
    OrderedPipeline<WorksheetXml> pipeline(RowRanges::processors());
    pipeline.run(
        pieces,
        [&](int piece, WorksheetXml& xml) {
          xml.clear();
          xml.startAfter(before + pieceBegin(piece) - first);
          writeRowsTo(xml, content, nativeFormat, pieceBegin(piece), pieceBegin(piece + 1));
        },
        [&](int piece, const WorksheetXml& xml) {
          sheet->passThrough(xml.buffered(), pieceBegin(piece + 1) - pieceBegin(piece));
        });
  }

  void writeFooter() {
    sheet->beginRow();
    for (int c = 0; c < sheetColumns; ++c) sheet->blank(c, kXlsxFooter);
    sheet->endRow();
  }

  void finishSheet() {
    sheet->flush();
    if (spool) {
      beginEntry(sheet->rowCount());
      spool->replay([this](std::string_view bytes) { zip.write(bytes); });
      spool.reset();
    }
    sheet.reset();
    zip.write(WorksheetXml::tail());
    zip.endEntry();
  }

  void requireNoOpenSheet() const {
    if (partsOpen) fail(QStringLiteral("una hoja sigue abierta"));
  }

  void writePart(const char* name, const std::string& content) {
    zip.beginEntry(name);
    zip.write(content);
    zip.endEntry();
  }
};

XlsxWorkbook::XlsxWorkbook(const QString& path, bool large, ParallelDeflate::Engine engine) {
  // The archive opens the temporary file again by its name: an interruption
  // on another thread must not remove it in between (it would be made anew
  // and stay behind).
  const InterruptsHeld held;
  d = std::make_unique<Impl>(path, large, engine);
}

XlsxWorkbook::~XlsxWorkbook() = default;

QString XlsxWorkbook::sheetNameFor(const QString& name) {
  QString out = name;
  for (QChar& c : out) {
    if (QStringLiteral("[]:*?/\\").contains(c)) c = QLatin1Char('_');
  }
  out.truncate(kMaxSheetName);
  if (out.startsWith(QLatin1Char('\''))) out[0] = QLatin1Char('_');
  if (out.endsWith(QLatin1Char('\''))) out[out.size() - 1] = QLatin1Char('_');
  return out;
}

void XlsxWorkbook::addSheet(const QString& name, const GridContent& content, const ExportOptions& options) {
  d->requireNoOpenSheet();
  const qint64 titleRows = options.title.isEmpty() ? 0 : 1;
  const std::vector<SheetSpan> spans = planSheets(content.rowCount(), kMaxRows - titleRows);
  for (size_t i = 0; i < spans.size(); ++i) {
    QString sheetName;
    if (name.isEmpty()) {
      sheetName = tabulex::sheetName(static_cast<int>(d->sheetNames.size()));
    } else {
      const QString suffix = i == 0 ? QString() : QStringLiteral(" (%1)").arg(i + 1);
      sheetName = sheetNameFor(name).left(kMaxSheetName - static_cast<int>(suffix.size())) + suffix;
    }
    const qint64 end = std::min<qint64>(spans[i].endLine, content.rowCount());
    const bool footer = spans[i].endLine > content.rowCount();
    d->startSheet(sheetName, content, options, titleRows + 1 + (end - spans[i].firstLine) + (footer ? 1 : 0));
    d->writeRows(content, options.nativeFormat, spans[i].firstLine, end);
    if (footer) d->writeFooter();
    d->finishSheet();
  }
}

void XlsxWorkbook::beginSheet(const QString& name, const GridContent& header, const ExportOptions& options) {
  d->requireNoOpenSheet();
  d->startSheet(name.isEmpty() ? tabulex::sheetName(static_cast<int>(d->sheetNames.size())) : sheetNameFor(name), header,
                options, -1);
  d->partsOpen = true;
  d->partsNative = options.nativeFormat;
}

void XlsxWorkbook::appendRows(const GridContent& content) {
  if (!d->partsOpen) d->fail(QStringLiteral("no hay una hoja abierta"));
  if (d->sheet->rowCount() + content.rowCount() + 1 > kMaxRows)  // the footer needs a row too
    d->fail(QStringLiteral("la hoja pasa de %1 filas").arg(kMaxRows));
  d->writeRows(content, d->partsNative, 0, content.rowCount());
}

void XlsxWorkbook::endSheet() {
  if (!d->partsOpen) return;
  d->writeFooter();
  d->finishSheet();
  d->partsOpen = false;
}

void XlsxWorkbook::addChartSheet(const QString& name, const std::vector<XlsxChart>& charts) {
  namespace parts = xlsx_chart_parts;
  d->requireNoOpenSheet();
  const QString sheet = sheetNameFor(name);
  for (const QString& taken : d->sheetNames) {
    if (taken.compare(sheet, Qt::CaseInsensitive) == 0) d->fail(QStringLiteral("ya hay una hoja %1").arg(sheet));
  }
  d->sheetNames.append(sheet);
  const int index = d->sheetIndex();
  const int drawing = ++d->drawings;
  const int firstChart = d->charts + 1;
  const int count = static_cast<int>(charts.size());
  d->charts += count;
  d->writePart(xlsx_parts::worksheetPath(index).c_str(), parts::worksheet(sheet, charts));
  d->writePart(("xl/worksheets/_rels/sheet" + std::to_string(index + 1) + ".xml.rels").c_str(),
               parts::worksheetRelationships(drawing));
  const std::string drawingPath = "xl/drawings/drawing" + std::to_string(drawing) + ".xml";
  d->writePart(drawingPath.c_str(), parts::drawing(charts));
  d->writePart(("xl/drawings/_rels/drawing" + std::to_string(drawing) + ".xml.rels").c_str(),
               parts::drawingRelationships(firstChart, count));
  const std::vector<parts::Layout> places = parts::layout(charts);
  for (int i = 0; i < count; ++i) {
    d->writePart(("xl/charts/chart" + std::to_string(firstChart + i) + ".xml").c_str(),
                 parts::chart(sheet, charts[i], places[i].firstRow));
  }
  d->extraTypes += parts::contentTypeOverrides(drawing, firstChart, count);
}

void XlsxWorkbook::commit() {
  d->requireNoOpenSheet();
  if (d->sheetNames.isEmpty()) addSheet(QString(), GridContent(), ExportOptions());
  const int sheets = static_cast<int>(d->sheetNames.size());
  d->writePart("[Content_Types].xml", xlsx_parts::contentTypes(sheets, d->extraTypes));
  d->writePart("_rels/.rels", xlsx_parts::packageRelationships());
  d->writePart("xl/workbook.xml", xlsx_parts::workbook(d->sheetNames));
  d->writePart("xl/_rels/workbook.xml.rels", xlsx_parts::workbookRelationships(sheets));
  d->writePart("xl/styles.xml", xlsx_parts::styles());
  d->zip.close();
  d->file.commit();
}

}  // namespace tabulex
