#include "XlsxWorkbook.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <algorithm>

#include "AtomicFile.h"
#include "FileCreationError.h"
#include "WorkbookCell.h"

namespace tabulex {

namespace {

constexpr qint64 kMaxRows = 1048576;
constexpr int kMaxSheetName = 31;

// Text as libxlsxwriter needs it: valid UTF-8 (QString's encoder replaces
// lone surrogates) without the control characters XML forbids.
QByteArray utf8Text(const QString& text) {
  QByteArray bytes = text.toUtf8();
  for (char& c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') c = ' ';
  }
  return bytes;
}

}  // namespace

struct XlsxWorkbook::Impl {
  AtomicFile file;
  QByteArray tmpdir;
  lxw_workbook* book = nullptr;
  lxw_format* title = nullptr;
  lxw_format* header = nullptr;
  lxw_format* footer = nullptr;
  lxw_format* date = nullptr;
  lxw_format* time = nullptr;
  lxw_format* dateTime = nullptr;
  int sheets = 0;

  Impl(const QString& path, bool large) : file(path) {
    file.releaseDescriptor();
    const QByteArray name = QFile::encodeName(file.tempPath());
    tmpdir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir.data();
    options.use_zip64 = large ? LXW_TRUE : LXW_FALSE;
    book = workbook_new_opt(name.constData(), &options);
    if (!book) throw FileCreationError(file.targetPath(), QStringLiteral("no se pudo preparar el libro"));
    title = workbook_add_format(book);
    format_set_bold(title);
    header = workbook_add_format(book);
    format_set_bold(header);
    format_set_bg_color(header, 0xD4D0C8);
    format_set_bottom(header, LXW_BORDER_THIN);
    footer = workbook_add_format(book);
    format_set_bg_color(footer, 0xD4D0C8);
    format_set_top(footer, LXW_BORDER_THIN);
    date = numberFormat(kDateFormat);
    time = numberFormat(kTimeFormat);
    dateTime = numberFormat(kDateTimeFormat);
  }
  ~Impl() {
    if (book) workbook_close(book);  // an error path: the temporary file goes with `file`
  }

  lxw_format* numberFormat(const char* code) {
    lxw_format* format = workbook_add_format(book);
    format_set_num_format(format, code);
    return format;
  }

  lxw_format* formatOf(WorkbookCell::Kind kind) const {
    switch (kind) {
      case WorkbookCell::Date:
        return date;
      case WorkbookCell::Time:
        return time;
      case WorkbookCell::DateTime:
        return dateTime;
      default:
        return nullptr;
    }
  }

  lxw_worksheet* addWorksheet(const QString& name) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, utf8Text(name).constData());
    if (!sheet) throw FileCreationError(file.targetPath(), QStringLiteral("no se pudo crear la hoja %1").arg(name));
    ++sheets;
    return sheet;
  }

  void writeText(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const QString& text, lxw_format* format) {
    const QString cut = text.left(kMaxCellText);
    if (cut.isEmpty()) {
      if (format) worksheet_write_blank(sheet, row, col, format);
      return;
    }
    worksheet_write_string(sheet, row, col, utf8Text(cut).constData(), format);
  }

  // Title and header rows; returns the first row after them.
  lxw_row_t writeHeader(lxw_worksheet* sheet, const GridContent& content, const ExportOptions& options) {
    lxw_row_t row = 0;
    if (!options.title.isEmpty()) writeText(sheet, row++, 0, options.title, title);
    for (int c = 0; c < content.columnCount(); ++c) {
      const auto col = static_cast<lxw_col_t>(c);
      worksheet_set_column(sheet, col, col, content.columns[c].width / 7.0, nullptr);
      const QString caption = content.columns[c].caption;
      if (caption.isEmpty())
        worksheet_write_blank(sheet, row, col, header);
      else
        writeText(sheet, row, col, caption, header);
    }
    return row + 1;
  }

  void writeFooter(lxw_worksheet* sheet, lxw_row_t row, int columns) {
    for (int c = 0; c < columns; ++c) worksheet_write_blank(sheet, row, static_cast<lxw_col_t>(c), footer);
  }

  // Grid rows [first, end) from `row` on; returns the row after them.
  lxw_row_t writeRows(lxw_worksheet* sheet, const GridContent& content, bool nativeFormat, qint64 first, qint64 end,
                      lxw_row_t row) {
    for (qint64 line = first; line < end; ++line, ++row) {
      for (int c = 0; c < content.columnCount(); ++c) {
        const WorkbookCell cell = workbookCell(content, static_cast<int>(line), c, nativeFormat);
        const auto col = static_cast<lxw_col_t>(c);
        if (cell.kind == WorkbookCell::Text) {
          worksheet_write_string(sheet, row, col, utf8Text(cell.text).constData(), nullptr);
        } else if (cell.kind != WorkbookCell::Empty) {
          worksheet_write_number(sheet, row, col, cell.number, formatOf(cell.kind));
        }
      }
    }
    return row;
  }

  void writeSpan(lxw_worksheet* sheet, const GridContent& content, const ExportOptions& options, const SheetSpan& span) {
    lxw_row_t row = writeHeader(sheet, content, options);
    const qint64 end = std::min<qint64>(span.endLine, content.rowCount());
    row = writeRows(sheet, content, options.nativeFormat, span.firstLine, end, row);
    if (span.endLine > content.rowCount()) writeFooter(sheet, row, content.columnCount());
  }

  // The sheet being filled in parts.
  lxw_worksheet* openSheet = nullptr;
  lxw_row_t openRow = 0;
  int openColumns = 0;
  bool openNative = false;

  void requireNoOpenSheet() const {
    if (openSheet) throw FileCreationError(file.targetPath(), QStringLiteral("una hoja sigue abierta"));
  }
};

XlsxWorkbook::XlsxWorkbook(const QString& path, bool large) : d(std::make_unique<Impl>(path, large)) {}

XlsxWorkbook::~XlsxWorkbook() = default;

QString XlsxWorkbook::sheetNameFor(const QString& name) {
  QString out = name;
  for (QChar& c : out) {
    if (QStringLiteral("[]:*?/\\").contains(c)) c = QLatin1Char('_');
  }
  return out.left(kMaxSheetName);
}

void XlsxWorkbook::addSheet(const QString& name, const GridContent& content, const ExportOptions& options) {
  d->requireNoOpenSheet();
  const qint64 titleRows = options.title.isEmpty() ? 0 : 1;
  const std::vector<SheetSpan> spans = planSheets(content.rowCount(), kMaxRows - titleRows);
  for (size_t i = 0; i < spans.size(); ++i) {
    QString sheetName;
    if (name.isEmpty()) {
      sheetName = tabulex::sheetName(d->sheets);
    } else {
      const QString suffix = i == 0 ? QString() : QStringLiteral(" (%1)").arg(i + 1);
      sheetName = sheetNameFor(name).left(kMaxSheetName - static_cast<int>(suffix.size())) + suffix;
    }
    d->writeSpan(d->addWorksheet(sheetName), content, options, spans[i]);
  }
}

void XlsxWorkbook::beginSheet(const QString& name, const GridContent& header, const ExportOptions& options) {
  d->requireNoOpenSheet();
  d->openSheet = d->addWorksheet(name.isEmpty() ? tabulex::sheetName(d->sheets) : sheetNameFor(name));
  d->openRow = d->writeHeader(d->openSheet, header, options);
  d->openColumns = header.columnCount();
  d->openNative = options.nativeFormat;
}

void XlsxWorkbook::appendRows(const GridContent& content) {
  if (!d->openSheet) throw FileCreationError(d->file.targetPath(), QStringLiteral("no hay una hoja abierta"));
  if (qint64(d->openRow) + content.rowCount() + 1 > kMaxRows)  // the footer needs a row too
    throw FileCreationError(d->file.targetPath(), QStringLiteral("la hoja pasa de %1 filas").arg(kMaxRows));
  d->openRow = d->writeRows(d->openSheet, content, d->openNative, 0, content.rowCount(), d->openRow);
}

void XlsxWorkbook::endSheet() {
  if (!d->openSheet) return;
  d->writeFooter(d->openSheet, d->openRow, d->openColumns);
  d->openSheet = nullptr;
}

void XlsxWorkbook::commit() {
  d->requireNoOpenSheet();
  const lxw_error error = workbook_close(d->book);
  d->book = nullptr;
  if (error != LXW_NO_ERROR) throw FileCreationError(d->file.targetPath(), QString::fromUtf8(lxw_strerror(error)));
  d->file.commit();
}

}  // namespace tabulex
