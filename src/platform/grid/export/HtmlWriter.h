#pragma once
#include "ExportWriter.h"

namespace tabulex {

// An HTML 4.0 Transitional document in UTF-16LE with a byte-order mark: the
// file's base name as title, the cell styles in an embedded style sheet and
// the grid as one table (header row, rows, footer row).
class HtmlWriter : public ExportWriter {
 public:
  void write(const QString& path, const GridContent& content, const ExportOptions& options) override;
};

}  // namespace tabulex
