#pragma once
#include "ExportWriter.h"

namespace tabulex {

// Comma-separated text: UTF-16LE with a byte-order mark, one line per row
// (header, rows, footer), every line ending in CR LF. A cell whose text holds
// the separator, a comma, a double quote or a line break is quoted with inner
// quotes doubled (RFC 4180), so that a reader gets the cells back; other cells
// are written exactly as displayed, between the begin and end strings.
class TextWriter : public ExportWriter {
 public:
  void write(const QString& path, const GridContent& content, const ExportOptions& options) override;

  // The cell as it appears in the file, quoted when it must be.
  static QString field(const QString& text, const QString& separator);
};

}  // namespace tabulex
