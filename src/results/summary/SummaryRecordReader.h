#pragma once
#include <QString>

#include "Dataset.h"

namespace tabulex {

// Reads the columns the summary run needs from the student query: the
// columns are found once by name (without regard to case) and each value is
// then read by position, typed as the run takes it. A null reads as "" or 0.
class SummaryRecordReader {
 public:
  enum Column {
    Autorizacion, CCurso, TipoCurso, Nhoras, Curso, Especialidad, ClaveEspecialidad, Area, Plantel,
    Status, Edad, CEscolaridad, Beca, Sexo, ColumnCount
  };

  // Throws SummaryError naming every column the result lacks.
  explicit SummaryRecordReader(const Dataset& query);

  static QString columnName(Column column);  // the name asked for, "tipoCurso", "beca", ...

  // Text columns: the value's text; an integer column gives its decimal text.
  QString text(int row, Column column) const;
  // Whole numbers: integers as stored, a float rounded, a text read as a
  // whole number (empty reads 0; otherwise SummaryError).
  qint64 integer(int row, Column column) const;
  // Numbers: a text is read as a number (empty reads 0; otherwise SummaryError).
  double number(int row, Column column) const;
  // True when reading the column as a number can fail (it holds no number type).
  bool numberMayFail(Column column) const;

 private:
  const Dataset& query_;
  int index_[ColumnCount];
  FieldType type_[ColumnCount];
};

}  // namespace tabulex
