#pragma once
#include <QString>
#include <QStringView>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ByteBuffer.h"

namespace tabulex {

// The XML of one worksheet: head() with the used range and the column widths,
// then the rows in order, each row's cells in column order, handed to a sink
// in large pieces, then tail(). Texts are written inline, so memory stays the
// same whatever the number of rows. `style` is an index into the workbook's
// cell formats.
class WorksheetXml {
 public:
  using Sink = std::function<void(std::string_view)>;
  explicit WorksheetXml(Sink sink);
  // Without a sink: rows stay buffered until taken (buffered(), clear()),
  // for rows made in pieces elsewhere; the buffer's room is reused.
  WorksheetXml();

  // Column widths in pixels (as the grid shows them); the used range is
  // `rows` × `columns`; `selected` marks the sheet the workbook opens on.
  static std::string head(const std::vector<int>& columnWidths, qint64 rows, int columns, bool selected);
  static std::string_view tail();

  void beginRow();
  // An empty text without a style writes no cell.
  void text(int column, QStringView text, int style = 0);
  void number(int column, double value, int style = 0);
  void blank(int column, int style);
  void endRow();
  // Hands what is still buffered to the sink.
  void flush();
  // What is buffered, and forgetting it (for a sheet without a sink).
  std::string_view buffered() const { return out_.view(); }
  void clear() { out_.clear(); }

  // Rows begun so far.
  qint64 rowCount() const { return row_; }

  // For rows made elsewhere (in ranges, on other threads): a writer of a
  // range starts numbering after `rows`; the sheet then passes the range's
  // XML through in order and counts its rows.
  void startAfter(qint64 rows) { row_ = rows; }
  void passThrough(std::string_view xml, qint64 rows) {
    flush();
    if (!xml.empty()) sink_(xml);
    row_ += rows;
  }

  // The stored width of a column `pixels` wide, in characters of the default
  // font.
  static double columnWidth(int pixels);

 private:
  void beginCell(int column, int style);

  Sink sink_;
  std::size_t flushAt_;
  ByteBuffer out_;
  std::string rowNumber_;
  std::vector<std::string> columnNames_;
  qint64 row_ = 0;
};

}  // namespace tabulex
