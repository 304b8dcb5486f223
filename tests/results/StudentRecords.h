/*
 * Serves the tests a student query result built from plain records. StudentRecord holds one record
 * with defaults, kStudentColumns fixes the 18 column definitions in result order, and
 * StudentRecords exposes the records through the Dataset interface. The constructor maps each
 * field to its original column in source_. dropColumn removes entries from fields_ and source_
 * together, and value() switches on the original column, so dropping a column shifts later field
 * indexes without changing what they return. Empty texts read as a null QVariant, and an inactive
 * dataset reports no rows.
 */
#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "Dataset.h"

namespace tabulex::test {

// One student-course record as the student query yields it; nullopt / null
// QVariant fields read as null columns.
struct StudentRecord {
  // The defaults make a complete record, so a test sets only the fields it varies.
  QString autorizacion = QStringLiteral("A1");
  QString ccurso = QStringLiteral("XCCO12");
  // TipoCurso, NHoras and Edad are QVariants so a test can give an invalid QVariant for null or a
  // value of another type; value() returns them unchanged, without nullIfEmpty.
  QVariant tipoCurso = 2;
  QVariant nhoras = 40.0;
  QString curso = QStringLiteral("Soldadura");
  QString especialidad = QStringLiteral("Metalmecánica");
  QString claveEspecialidad = QStringLiteral("MM");
  QString area = QStringLiteral("Industrial");
  QString plantel = QStringLiteral("PL07");
  QString status = QStringLiteral("CURSO");
  QVariant edad = 20.5;
  QString cEscolaridad = QStringLiteral("3");
  QString beca = QStringLiteral("0");
  QString sexo = QStringLiteral("F");
};

// The student query's 18 columns over a vector of records, the way the
// engine's result names and types them. An empty QString reads as null.
class StudentRecords : public Dataset {
 public:
  explicit StudentRecords(std::vector<StudentRecord> records = {}, bool active = true);

  void setActive(bool active) { active_ = active; }
  // Leaves out one column of the result (as an edited SQL text may).
  void dropColumn(const QString& name);

  bool isActive() const override { return active_; }
  int fieldCount() const override { return static_cast<int>(fields_.size()); }
  FieldDef field(int index) const override { return fields_.at(index); }
  // An inactive dataset reports zero rows, while fieldCount still reports its columns.
  int rowCount() const override { return active_ ? static_cast<int>(records_.size()) : 0; }
  // True exactly when value() gives an invalid QVariant: an empty text, a null QVariant field, an
  // inactive dataset or a row out of range.
  bool isNull(int row, int field) const override { return !value(row, field).isValid(); }
  QVariant value(int row, int field) const override;

 private:
  std::vector<StudentRecord> records_;
  std::vector<FieldDef> fields_;
  std::vector<int> source_;  // field -> original column
  bool active_;
};

// The position in this array is the original column number that value() switches on. The third
// value is the text width, and it is 0 for non-text types.
inline const FieldDef kStudentColumns[] = {
    {QStringLiteral("registroAlumno"), FieldType::Integer, 0},
    {QStringLiteral("Status"), FieldType::Text, 15},
    {QStringLiteral("CEscolaridad"), FieldType::Text, 2},
    {QStringLiteral("Autorizacion"), FieldType::Text, 10},
    {QStringLiteral("fnacimiento"), FieldType::Date, 0},
    {QStringLiteral("Edad"), FieldType::Float, 0},
    {QStringLiteral("Sexo"), FieldType::Text, 1},
    {QStringLiteral("CCurso"), FieldType::Text, 20},
    {QStringLiteral("Finicio"), FieldType::Date, 0},
    {QStringLiteral("FFin"), FieldType::Date, 0},
    {QStringLiteral("TipoCurso"), FieldType::SmallInt, 0},
    {QStringLiteral("beca"), FieldType::Text, 3},
    {QStringLiteral("NHoras"), FieldType::Float, 0},
    {QStringLiteral("Curso"), FieldType::Text, 100},
    {QStringLiteral("Especialidad"), FieldType::Text, 50},
    {QStringLiteral("ClaveEspecialidad"), FieldType::Text, 15},
    {QStringLiteral("Area"), FieldType::Text, 40},
    {QStringLiteral("plantel"), FieldType::Text, 4},
};

// Only an empty text becomes null; a text of spaces is kept as it is.
inline QVariant nullIfEmpty(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }


inline StudentRecords::StudentRecords(std::vector<StudentRecord> records, bool active)
    : records_(std::move(records)), active_(active) {
  // 18 is the size of kStudentColumns, and source_ starts as the identity mapping.
  for (int i = 0; i < 18; ++i) {
    fields_.push_back(kStudentColumns[i]);
    source_.push_back(i);
  }
}

inline void StudentRecords::dropColumn(const QString& name) {
  // A name that matches no field gives a negative index and is ignored. Erasing at the same
  // position in both vectors keeps source_ aligned: after Status (field 1) is dropped, field 1 is
  // CEscolaridad and still reads r.cEscolaridad through source_ value 2.
  const int i = fieldIndex(name);
  if (i < 0) return;
  fields_.erase(fields_.begin() + i);
  source_.erase(source_.begin() + i);
}

inline QVariant StudentRecords::value(int row, int field) const {
  // A bad row or an inactive dataset reads as null. A field index is not checked here, and
  // source_.at throws std::out_of_range for one out of range.
  if (!active_ || row < 0 || row >= static_cast<int>(records_.size())) return QVariant();
  const StudentRecord& r = records_[static_cast<size_t>(row)];
  switch (source_.at(static_cast<size_t>(field))) {
    // registroAlumno numbers the rows from 1, so row 0 gives 1.
    case 0: return qint64(row + 1);
    case 1: return nullIfEmpty(r.status);
    case 2: return nullIfEmpty(r.cEscolaridad);
    case 3: return nullIfEmpty(r.autorizacion);
    // The birth date and both course dates are the same for every record.
    case 4: return QDate(2000, 1, 1);
    case 5: return r.edad;
    case 6: return nullIfEmpty(r.sexo);
    case 7: return nullIfEmpty(r.ccurso);
    case 8: return QDate(2015, 9, 1);
    case 9: return QDate(2015, 12, 31);
    case 10: return r.tipoCurso;
    case 11: return nullIfEmpty(r.beca);
    case 12: return r.nhoras;
    case 13: return nullIfEmpty(r.curso);
    case 14: return nullIfEmpty(r.especialidad);
    case 15: return nullIfEmpty(r.claveEspecialidad);
    case 16: return nullIfEmpty(r.area);
    case 17: return nullIfEmpty(r.plantel);
  }
  // source_ only holds 0 to 17, so this return only gives the function a value on every path.
  return QVariant();
}

}  // namespace tabulex::test
