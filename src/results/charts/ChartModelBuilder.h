#pragma once
#include <QStringList>

#include "ChartModel.h"

namespace tabulex {

class MemTable;
class SummaryTables;

// Builds the charts' data from the summary tables of a run. Plain reading of
// the tables: no drawing, no window, cheap even for tens of thousands of
// authorization rows (only the largest ones are sorted out).
class ChartModelBuilder {
 public:
  // Authorizations shown in "Resultados por autorización".
  static constexpr int kMaxAutorizaciones = 25;

  static QStringList names();  // the drop-down's items, in ChartKind order
  static ChartModel build(ChartKind kind, const SummaryTables& tables);

  static ChartModel alumnosPorServicio(const MemTable& servicios);
  static ChartModel piramideEdades(const MemTable& edadEscolaridad);
  // `totalRows`, when given, is how many authorizations there are in all
  // (the table may hold only the largest ones of a longer list).
  static ChartModel resultadosPorAutorizacion(const MemTable& autorizaciones, int totalRows = -1);
  static ChartModel escolaridadPorSexo(const MemTable& edadEscolaridad);
};

}  // namespace tabulex
