#include "XlsxWriter.h"

#include <xlsxwriter.h>

#include <QDir>

#include "AtomicFile.h"
#include "FileCreationError.h"
#include "WorkbookCell.h"

namespace tabulex {

namespace {

constexpr qint64 kMaxRows = 1048576;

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

class Workbook {
 public:
  Workbook(const QString& tempPath, const QString& targetPath, bool large) : target_(targetPath) {
    const QByteArray file = QFile::encodeName(tempPath);
    tmpdir_ = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir_.data();
    options.use_zip64 = large ? LXW_TRUE : LXW_FALSE;  // a huge grid may pass 4 GB of XML
    book_ = workbook_new_opt(file.constData(), &options);
    if (!book_) throw FileCreationError(target_, QStringLiteral("no se pudo preparar el libro"));
    header_ = workbook_add_format(book_);
    format_set_bold(header_);
    format_set_bg_color(header_, 0xD4D0C8);
    format_set_bottom(header_, LXW_BORDER_THIN);
    footer_ = workbook_add_format(book_);
    format_set_bg_color(footer_, 0xD4D0C8);
    format_set_top(footer_, LXW_BORDER_THIN);
    date_ = numberFormat(kDateFormat);
    time_ = numberFormat(kTimeFormat);
    dateTime_ = numberFormat(kDateTimeFormat);
  }
  ~Workbook() {
    if (book_) workbook_close(book_);  // an error path: the temporary file goes anyway
  }

  lxw_worksheet* addSheet(const QString& name) {
    lxw_worksheet* sheet = workbook_add_worksheet(book_, name.toUtf8().constData());
    if (!sheet) throw FileCreationError(target_, QStringLiteral("no se pudo crear la hoja %1").arg(name));
    return sheet;
  }

  lxw_format* formatOf(WorkbookCell::Kind kind) const {
    switch (kind) {
      case WorkbookCell::Date:
        return date_;
      case WorkbookCell::Time:
        return time_;
      case WorkbookCell::DateTime:
        return dateTime_;
      default:
        return nullptr;
    }
  }
  lxw_format* header() const { return header_; }
  lxw_format* footer() const { return footer_; }

  void close() {
    const lxw_error error = workbook_close(book_);
    book_ = nullptr;
    if (error != LXW_NO_ERROR) throw FileCreationError(target_, QString::fromUtf8(lxw_strerror(error)));
  }

 private:
  lxw_format* numberFormat(const char* code) {
    lxw_format* format = workbook_add_format(book_);
    format_set_num_format(format, code);
    return format;
  }

  QString target_;
  QByteArray tmpdir_;
  lxw_workbook* book_ = nullptr;
  lxw_format* header_ = nullptr;
  lxw_format* footer_ = nullptr;
  lxw_format* date_ = nullptr;
  lxw_format* time_ = nullptr;
  lxw_format* dateTime_ = nullptr;
};

}  // namespace

void XlsxWriter::write(const QString& path, const GridContent& content, const ExportOptions& options) {
  AtomicFile file(path);
  file.releaseDescriptor();
  const int columns = content.columnCount();
  Workbook book(file.tempPath(), path, qint64(content.rowCount()) * columns > 2'000'000);
  const std::vector<SheetSpan> sheets = planSheets(content.rowCount(), kMaxRows);

  for (size_t i = 0; i < sheets.size(); ++i) {
    lxw_worksheet* sheet = book.addSheet(sheetName(static_cast<int>(i)));
    for (int c = 0; c < columns; ++c) {
      worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                           content.columns[c].width / 7.0, nullptr);
      const QString caption = content.columns[c].caption.left(kMaxCellText);
      if (caption.isEmpty()) {
        worksheet_write_blank(sheet, 0, static_cast<lxw_col_t>(c), book.header());
      } else {
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), utf8Text(caption).constData(), book.header());
      }
    }
    lxw_row_t row = 1;
    for (qint64 line = sheets[i].firstLine; line < sheets[i].endLine; ++line, ++row) {
      if (line == content.rowCount()) {
        for (int c = 0; c < columns; ++c) worksheet_write_blank(sheet, row, static_cast<lxw_col_t>(c), book.footer());
        continue;
      }
      for (int c = 0; c < columns; ++c) {
        const WorkbookCell cell = workbookCell(content, static_cast<int>(line), c, options.nativeFormat);
        const auto col = static_cast<lxw_col_t>(c);
        if (cell.kind == WorkbookCell::Text) {
          worksheet_write_string(sheet, row, col, utf8Text(cell.text).constData(), nullptr);
        } else if (cell.kind != WorkbookCell::Empty) {
          worksheet_write_number(sheet, row, col, cell.number, book.formatOf(cell.kind));
        }
      }
    }
  }
  book.close();
  file.commit();
}

}  // namespace tabulex
