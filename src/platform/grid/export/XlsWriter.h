#pragma once
#include "ExportWriter.h"

namespace tabulex {

// An Excel 97-2003 workbook: BIFF8 records in the stream "Workbook" of an
// OLE2 compound file. Texts go to the shared string table; with native format
// numbers are NUMBER cells and dates numbers with a date format. A worksheet
// holds 65,536 rows: a longer grid goes on in further worksheets ("Hoja2",
// ...), each beginning with the header row; the footer row ends the last.
class XlsWriter : public ExportWriter {
 public:
  void write(const QString& path, const GridContent& content, const ExportOptions& options) override;
};

}  // namespace tabulex
