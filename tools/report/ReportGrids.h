#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "GridContent.h"

namespace tabulex {
class MemTable;
class SummaryTables;
}

namespace tabulex::report {

// One grid of a report and the name of its sheet or file.
struct NamedGrid {
  QString name;
  GridContent content;
};

// Every row and field of a data set, captioned with the field names, as the
// results window's views show them after a run (their design widths where
// `widths` names the field, the grid's default elsewhere).
GridContent datasetGrid(const Dataset& dataset, const QHash<QString, int>& widths = {});

// The column widths of the "Autorizaciones" and "Servicios" views.
QHash<QString, int> autorizacionesWidths();
QHash<QString, int> serviciosWidths();

// The SQL text as a one-column table ("Codigo"), one line per row.
std::unique_ptr<MemTable> codeTable(const QStringList& lines);

// The three summary grids, in page order: "Autorizaciones", "Servicios",
// "Edad y Escolaridad".
std::vector<NamedGrid> summaryGrids(const SummaryTables& tables);

}  // namespace tabulex::report
