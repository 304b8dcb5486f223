#pragma once
#include <QString>
#include <QStringList>

#include "FilterCriteria.h"

namespace tabulex::filter {

// The student query, line by line, and the description that becomes the
// results window's caption.
struct FilterText {
  QStringList sql;
  QString descripcion;

  // The statement as one text: every line followed by CR LF.
  QString sqlText() const;
};

// Builds the student query and its description from the criteria. Dates are
// written with the process-wide date separator (FormatSettings).
FilterText buildFilterText(const FilterCriteria& criteria);

// The date texts of a build: month first for SQL, day first for the
// description; `separator` stands for each "/".
QString sqlDate(const QDate& date, QChar separator);
QString descriptionDate(const QDate& date, QChar separator);

}  // namespace tabulex::filter
