/*
 * Keeps a grid of cells, each holding text or a number. PreparaGridEdadEscolaridad labels row 0
 * and column 0 and zeroes every count. Each record then adds to one age row and at most one
 * schooling row. TotalesGridEdadEscolaridad fills the two TOTAL rows, and
 * GridEdadEscolaridadATabla appends rows 1 onward to the table. Columns 1..12 come in female/male
 * pairs, the male count one column right of the female.
 */
#include "WorkSheetEdadEscolaridad.h"

#include "MemTable.h"
#include "Convert.h"

namespace tabulex {

namespace {

// Row 0 is the header, rows 1..5 are the age rows ageRow returns, rows 7..15 are schooling levels
// 0..8, and rows 6 and 16 are their totals.
const char* const kRowLabels[WorkSheetEdadEscolaridad::kRows] = {
    "Gpo Edad", "<14",      "15-18",    "19-24",   "25-34",   "35>",     "TOTAL",    "Prim I",  "Prim C",
    "Secun I",  "Secun C",  "MedSup I", "MEdSup C", "Super I", "Super C", "Posgrado", "TOTAL"};

const char* const kColumnLabels[WorkSheetEdadEscolaridad::kColumns] = {
    "Gpo Edad", "Insc F", "Insc M",    "Curso F",   "Curso M", "Acre F", "Acre M",
    "No Acre F", "No Acre M", "Baja F", "Baja M", "Beca F", "Beca M"};

const char* const kFieldNames[WorkSheetEdadEscolaridad::kColumns] = {
    "Caracteristicas", "Insc_F",   "Insc_M", "Curso_F", "Curso_M", "Acre_F", "Acre_M",
    "NoAcre_F",        "NoAcre_M", "Baja_F", "Baja_M",  "Beca_F",  "Beca_M"};

constexpr int kAgeTotalRow = 6;
constexpr int kSchoolingFirstRow = 7;
constexpr int kSchoolingTotalRow = 16;

}  // namespace

WorkSheetEdadEscolaridad::WorkSheetEdadEscolaridad() = default;

QString WorkSheetEdadEscolaridad::rowLabel(int row) { return QString::fromUtf8(kRowLabels[row]); }
QString WorkSheetEdadEscolaridad::columnLabel(int col) {
  return col == 0 ? QString::fromUtf8(kRowLabels[0]) : QString::fromUtf8(kColumnLabels[col]);
}
QString WorkSheetEdadEscolaridad::fieldName(int col) { return QString::fromUtf8(kFieldNames[col]); }

QString WorkSheetEdadEscolaridad::cell(int col, int row) const {
  const Cell& c = cells_.at(row).at(col);
  return c.isNumber ? QString::number(c.number) : c.text;
}

void WorkSheetEdadEscolaridad::setCell(int col, int row, const QString& text) {
  Cell& c = cells_.at(row).at(col);
  c.text = text;
  c.isNumber = false;
}

void WorkSheetEdadEscolaridad::setNumber(int col, int row, qint64 value) {
  Cell& c = cells_[row][col];
  c.text.clear();
  c.number = value;
  c.isNumber = true;
}

qint64 WorkSheetEdadEscolaridad::numberAt(int col, int row) const {
  const Cell& c = cells_[row][col];
  // A text cell is converted on each read. After PreparaGridEdadEscolaridad, every cell the totals
  // read already holds a number.
  return c.isNumber ? c.number : strToInt(c.text);
}

void WorkSheetEdadEscolaridad::increment(int col, int row) {
  Cell& c = cells_[row][col];
  if (c.isNumber) {
    ++c.number;
  } else {
    // A text cell is converted once and becomes a number, so later increments only bump the stored
    // number.
    setNumber(col, row, strToInt(c.text) + qint64(1));
  }
}

void WorkSheetEdadEscolaridad::PreparaGridEdadEscolaridad() {
  for (int row = 0; row < kRows; ++row) setCell(0, row, rowLabel(row));
  for (int col = 1; col < kColumns; ++col) setCell(col, 0, columnLabel(col));
  for (int col = 1; col < kColumns; ++col) {
    for (int row = 1; row < kRows; ++row) setNumber(col, row, 0);
  }
}

int WorkSheetEdadEscolaridad::ageRow(int age) {
  // Age rows start at 1 because row 0 is the header: 14 and below gives row 1, 16 gives 2, and 40
  // gives 5.
  if (age <= 14) return 1;
  if (age <= 18) return 2;
  if (age <= 24) return 3;
  if (age <= 34) return 4;
  return 5;
}

int WorkSheetEdadEscolaridad::schoolingRow(const QString& schooling) {
  // A single digit 0..8 maps straight to rows 7..15, so "3" gives row 10. Any other text goes
  // through tryStrToInt, and an unparsable text or a value outside 0..8 gives -1, so the record
  // counts in its age row only.
  if (schooling.size() == 1 && schooling[0] >= QLatin1Char('0') && schooling[0] <= QLatin1Char('8')) {
    return kSchoolingFirstRow + (schooling[0].unicode() - '0');
  }
  // A text such as "03" or " 3" stands for a level too; it counts there so
  // that every record lands in exactly one schooling row.
  int level = 0;
  if (tryStrToInt(schooling, level) && level >= 0 && level <= 8) return kSchoolingFirstRow + level;
  return -1;
}

// Gives the female column of each outcome pair; 0 for Other means no outcome column is counted.
int WorkSheetEdadEscolaridad::outcomeColumn(summary::Outcome outcome) {
  switch (outcome) {
    case summary::Outcome::Curso: return 3;
    case summary::Outcome::Acreditado: return 5;
    case summary::Outcome::NoAcreditado: return 7;
    case summary::Outcome::Baja: return 9;
    case summary::Outcome::Other: return 0;
  }
  return 0;
}

void WorkSheetEdadEscolaridad::AltaGridEdadEscolaridad(int V_Edad, const QString& V_Esco, const QString& V_status,
                                                        const QString& V_beca, const QString& V_Sexo) {
  const int school = schoolingRow(V_Esco);
  const summary::Outcome outcome = summary::outcomeOf(V_status);
  // Unlike summary::isMale, this compares with case, so "m" counts as female here.
  const bool male = V_Sexo == QLatin1String("M");
  int beca = 0;
  // When the scholarship text is no number, the age row gets its enrolled and outcome counts and
  // then strToInt throws. The schooling row and the scholarship count are never reached for that
  // record.
  if (!tryStrToInt(V_beca, beca)) {
    // The scholarship is read after the first two counts of the age block.
    const int row = ageRow(V_Edad);
    increment(male ? 2 : 1, row);
    if (const int col = outcomeColumn(outcome)) increment(male ? col + 1 : col, row);
    strToInt(V_beca);  // throws with the conversion's message
  }
  // schoolingRow's -1 is passed on as level -1; a valid row is turned back into level 0..8 for
  // countRecord.
  countRecord(V_Edad, school < 0 ? -1 : school - kSchoolingFirstRow, outcome, male, beca > 0);
}

void WorkSheetEdadEscolaridad::countRecord(int age, int schoolingLevel, summary::Outcome outcome, bool male,
                                           bool scholarship) {
  const int enrolled = male ? 2 : 1;
  // The male count sits one column right of the female one: Acreditado is column 5 for women and 6
  // for men.
  const int status = outcomeColumn(outcome) == 0 ? 0 : outcomeColumn(outcome) + (male ? 1 : 0);
  const int becaCol = male ? 12 : 11;
  // The same enrolled, outcome and scholarship counts go to the age row and, when the level is
  // known, to the schooling row, so the two TOTAL rows differ only by records of unknown
  // schooling.
  const int rows[2] = {ageRow(age), schoolingLevel < 0 ? -1 : kSchoolingFirstRow + schoolingLevel};
  for (int row : rows) {
    if (row < 0) continue;
    increment(enrolled, row);
    if (status) increment(status, row);
    if (scholarship) increment(becaCol, row);
  }
}

void WorkSheetEdadEscolaridad::TotalesGridEdadEscolaridad() {
  for (int col = 1; col < kColumns; ++col) {
    qint64 ages = 0;
    // Row 6 sums age rows 1..5 and row 16 sums schooling rows 7..15, column by column. setNumber
    // overwrites, so a repeated call recomputes rather than adds.
    for (int row = 1; row < kAgeTotalRow; ++row) ages += numberAt(col, row);
    setNumber(col, kAgeTotalRow, ages);
    qint64 schooling = 0;
    for (int row = kSchoolingFirstRow; row < kSchoolingTotalRow; ++row) schooling += numberAt(col, row);
    setNumber(col, kSchoolingTotalRow, schooling);
  }
}

void WorkSheetEdadEscolaridad::GridEdadEscolaridadATabla(MemTable& TablaEdadEscolaridad) const {
  // Row 0 holds the headers and is skipped, so the table gets sixteen rows, totals included. If
  // writing a field fails, the appended row is cancelled before rethrowing.
  for (int row = 1; row < kRows; ++row) {
    TablaEdadEscolaridad.Append();
    try {
      for (int col = 0; col < kColumns; ++col) TablaEdadEscolaridad.FieldByName(fieldName(col)).SetAsString(cell(col, row));
    } catch (...) {
      TablaEdadEscolaridad.Cancel();
      throw;
    }
    TablaEdadEscolaridad.Post();
  }
}

}  // namespace tabulex
