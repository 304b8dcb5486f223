/*
 * Finds each needed column of the query by name once, in the constructor, and stores its position
 * and field type. After that, text, integer and number only branch on the stored type for each
 * value. A missing column gets type Text and is added to a list. Once every column has been
 * checked, a single SummaryError names all the missing ones, so no reader ever runs with an index
 * below zero.
 */
#include "SummaryRecordReader.h"

#include <QStringList>

#include "SummaryError.h"
#include "SummaryRules.h"
#include "Convert.h"

namespace tabulex {

namespace {

// Indexed by the Column enum, so the order must match it exactly; ColumnCount sizes the array, so
// an enum value added without a name would leave a null pointer here.
const char* const kNames[SummaryRecordReader::ColumnCount] = {
    "Autorizacion", "CCurso", "tipoCurso", "Nhoras", "Curso", "Especialidad", "ClaveEspecialidad",
    "Area",         "Plantel", "Status",   "Edad",   "CEscolaridad", "beca",   "Sexo"};

bool isInteger(FieldType t) { return t == FieldType::SmallInt || t == FieldType::Integer; }

}  // namespace

QString SummaryRecordReader::columnName(Column column) { return QString::fromLatin1(kNames[column]); }

SummaryRecordReader::SummaryRecordReader(const Dataset& query) : query_(query) {
  QStringList missing;
  for (int c = 0; c < ColumnCount; ++c) {
    index_[c] = query.fieldIndex(columnName(Column(c)));
    if (index_[c] < 0) {
      // The name is quoted as in "Edad"; the type is still set so that type_ holds a defined value
      // for every column before the throw.
      missing << QStringLiteral("\"%1\"").arg(columnName(Column(c)));
      type_[c] = FieldType::Text;
    } else {
      type_[c] = query.field(index_[c]).type;
    }
  }
  // One missing column uses the singular sentence; two or more use the plural one and join their
  // quoted names with ", ".
  if (missing.size() == 1) {
    throw SummaryError(QStringLiteral("No se puede resumir: el resultado de la consulta no tiene la columna %1")
                           .arg(missing.first()));
  }
  if (!missing.isEmpty()) {
    throw SummaryError(QStringLiteral("No se puede resumir: el resultado de la consulta no tiene las columnas %1")
                           .arg(missing.join(QStringLiteral(", "))));
  }
}

QString SummaryRecordReader::text(int row, Column column) const {
  const int f = index_[column];
  const FieldType t = type_[column];
  // A text column's display text is its value, and the query hands it out
  // without wrapping it in a QVariant.
  if (t == FieldType::Text) return query_.displayText(row, f);
  // Integers are rendered from the value rather than the display text, so 7 gives "7" and a null
  // gives "".
  if (isInteger(t)) {
    const QVariant v = query_.value(row, f);
    return v.isValid() ? QString::number(v.toLongLong()) : QString();
  }
  return query_.displayText(row, f);
}

qint64 SummaryRecordReader::integer(int row, Column column) const {
  const int f = index_[column];
  const FieldType t = type_[column];
  const QVariant v = query_.value(row, f);
  // A null (invalid QVariant) reads 0 whatever the column type.
  if (!v.isValid()) return 0;
  if (isInteger(t)) return v.toLongLong();
  if (t == FieldType::Float) {
    // Floats are rounded half to even before the cast: 2.5 gives 2 and 3.5 gives 4. Values beyond
    // ±9e18, and NaN (which fails both comparisons), throw instead of reaching the cast.
    const double r = summary::roundHalfEven(v.toDouble());
    if (!(r >= -9e18 && r <= 9e18)) throw SummaryError(QStringLiteral("'%1' is not a valid integer value").arg(v.toDouble()));
    return static_cast<qint64>(r);
  }
  if (t == FieldType::Boolean) return v.toBool() ? 1 : 0;
  // Every remaining type is read as text: a Text column through its value, any other type through
  // its display text. Only non-empty text goes through strToInt.
  const QString s = t == FieldType::Text ? v.toString() : query_.displayText(row, f);
  return s.isEmpty() ? 0 : strToInt(s);
}

double SummaryRecordReader::number(int row, Column column) const {
  const int f = index_[column];
  const FieldType t = type_[column];
  const QVariant v = query_.value(row, f);
  if (!v.isValid()) return 0;
  if (t == FieldType::Float) return v.toDouble();
  if (isInteger(t)) return static_cast<double>(v.toLongLong());
  if (t == FieldType::Boolean) return v.toBool() ? 1 : 0;
  const QString s = t == FieldType::Text ? v.toString() : query_.displayText(row, f);
  return s.isEmpty() ? 0 : strToFloat(s);
}

// Mirrors number(): only the fallback text path can fail, so float, integer and boolean columns
// report false.
bool SummaryRecordReader::numberMayFail(Column column) const {
  const FieldType t = type_[column];
  return !(t == FieldType::Float || isInteger(t) || t == FieldType::Boolean);
}

}  // namespace tabulex
