#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "ExportWriter.h"
#include "ReportGrids.h"

namespace tabulex {
class XlsxWorkbook;
}

namespace tabulex::report {

class ReportOutput;

// The export arguments "Guardar vista" passes for the type, with `title`.
ExportOptions reportExportOptions(const QString& tipo, const QString& title);

// Writes the grids of one report (a campus, or the whole institute) with the
// grid export's writers: in a workbook, one sheet per grid; in the other
// types, one file per grid. Each sheet or file begins with `title` above the
// header row. Cells are typed (numbers, dates) in XLS and XLSX and written as
// shown in the other types, as "Guardar vista" does. The files are written
// whole or not at all: each to a temporary file, all put in place once the
// last is complete; on failure the earlier files of that name stay as they
// were. Returns the paths written. `moreSheets`, when given, adds sheets to
// a workbook before it is committed.
QStringList writeReportFiles(const ReportOutput& output, const QString& name, const std::vector<NamedGrid>& grids,
                             const QString& title, const std::function<void(XlsxWorkbook&)>& moreSheets = {});

}  // namespace tabulex::report
