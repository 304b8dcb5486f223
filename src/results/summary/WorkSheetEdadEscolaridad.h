#pragma once
#include <QString>
#include <array>

#include "SummaryRules.h"

namespace tabulex {

class MemTable;

// The hidden work sheet of the age and schooling summary: 13 columns by 17
// rows of texts. Row 0 and column 0 hold labels, every other cell a count
// written as a decimal integer. Counts are kept as numbers between writes so
// that counting a million records stays cheap; a cell reads exactly as the
// decimal text of its count.
class WorkSheetEdadEscolaridad {
 public:
  static constexpr int kColumns = 13;
  static constexpr int kRows = 17;

  WorkSheetEdadEscolaridad();

  int colCount() const { return kColumns; }
  int rowCount() const { return kRows; }
  QString cell(int col, int row) const;
  void setCell(int col, int row, const QString& text);

  // Labels into row 0 and column 0, "0" into every other cell.
  void PreparaGridEdadEscolaridad();
  // Counts one record (age in whole years, schooling code, status,
  // scholarship as a whole-number text, sex code). Throws SummaryError when
  // the scholarship text is no whole number.
  void AltaGridEdadEscolaridad(int V_Edad, const QString& V_Esco, const QString& V_status, const QString& V_beca,
                               const QString& V_Sexo);
  // Rows 6 and 16 := the sums of the rows above them, column by column.
  void TotalesGridEdadEscolaridad();
  // Appends rows 1 to 16 to the table, label then the twelve counts.
  void GridEdadEscolaridadATabla(MemTable& TablaEdadEscolaridad) const;

  // The same count as AltaGridEdadEscolaridad for a record whose texts are
  // already resolved: schooling level 0..8 (or -1: no schooling row), the
  // outcome, male as the sex rule decides, scholarship above 0.
  void countRecord(int age, int schoolingLevel, summary::Outcome outcome, bool male, bool scholarship);

  // Labels and the table's field names, by column / row.
  static QString rowLabel(int row);
  static QString columnLabel(int col);
  static QString fieldName(int col);  // "Caracteristicas", "Insc_F", ...

  static int ageRow(int age);                         // 1..5
  static int schoolingRow(const QString& schooling);  // 7..15, or -1
  static int outcomeColumn(summary::Outcome outcome);  // female column 3, 5, 7, 9 or 0

 private:
  struct Cell {
    QString text;
    qint64 number = 0;
    bool isNumber = false;
  };
  void increment(int col, int row);
  qint64 numberAt(int col, int row) const;
  void setNumber(int col, int row, qint64 value);

  std::array<std::array<Cell, kColumns>, kRows> cells_;
};

}  // namespace tabulex
