#pragma once
#include "ExportWriter.h"

namespace tabulex {

// An Office Open XML workbook (see XlsxWorkbook: rows are compressed into the
// file as they are written, so memory does not grow with the grid). Typed cells as in XlsWriter; a grid longer than 1,048,576 rows goes
// on in further worksheets, each beginning with the header row.
class XlsxWriter : public ExportWriter {
 public:
  void write(const QString& path, const GridContent& content, const ExportOptions& options) override;
};

}  // namespace tabulex
