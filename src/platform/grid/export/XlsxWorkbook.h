#pragma once
#include <QString>
#include <memory>

#include <vector>

#include "ExportWriter.h"
#include "ParallelDeflate.h"
#include "XlsxChart.h"

namespace tabulex {

// An Office Open XML workbook of one or more worksheets, each holding a grid
// (an optional title row, the header row, the rows, the footer row). Rows are
// compressed into the file as they are written, so memory stays flat however
// long the grid. The file replaces `path` on commit() and only then; without
// it nothing is left behind. Errors throw FileCreationError naming `path`.
class XlsxWorkbook {
 public:
  // `large` writes ZIP64, for grids that may pass 4 GB of XML; `engine`
  // compresses the parts (the fastest one built in unless a test says).
  explicit XlsxWorkbook(const QString& path, bool large = false,
                        ParallelDeflate::Engine engine = ParallelDeflate::fastest());
  ~XlsxWorkbook();
  XlsxWorkbook(const XlsxWorkbook&) = delete;
  XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

  // Adds the grid as the worksheet `name` (characters a sheet name cannot
  // hold become "_", cut to 31). A grid longer than a worksheet goes on in
  // further ones, "name (2)", ..., each beginning with the title and header
  // rows. An empty name numbers the sheets "Hoja1", "Hoja2", ... Two sheets
  // whose names differ only in case cannot be added.
  // options.title, when not empty, is the first row; typed cells follow
  // options.nativeFormat.
  void addSheet(const QString& name, const GridContent& content, const ExportOptions& options);

  // A worksheet filled in parts, for a grid gathered piece by piece that
  // should not be held whole: the title and header rows of `header`'s
  // columns now, the rows of each appendRows (same columns) after the ones
  // before, the footer row at endSheet. Until endSheet no other sheet can be
  // added. Throws when the rows pass a worksheet's capacity.
  void beginSheet(const QString& name, const GridContent& header, const ExportOptions& options);
  void appendRows(const GridContent& content);
  void endSheet();

  // A worksheet of native charts: each chart's data as formulas over the
  // other sheets' cells, and the chart beside them.
  void addChartSheet(const QString& name, const std::vector<XlsxChart>& charts);

  void commit();

  // The name a worksheet gets for `name` (see addSheet); an apostrophe
  // cannot begin or end it either.
  static QString sheetNameFor(const QString& name);

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace tabulex
