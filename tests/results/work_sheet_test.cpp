/*
 * Exercises WorkSheetEdadEscolaridad on its own: a grid of text cells, 13 columns by 17 rows,
 * whose column 0 and row 0 hold labels and whose other cells hold counts as decimal text.
 * PreparaGridEdadEscolaridad writes labels and zeros, and AltaGridEdadEscolaridad adds one record
 * to an age row (1-5) and a schooling row (7 plus the level, up to 15). TotalesGridEdadEscolaridad
 * then writes rows 6 and 16 as sums, and GridEdadEscolaridadATabla copies rows 1-16 into a table.
 * Columns come in female/male pairs: Insc 1/2, Curso 3/4, Acre 5/6, No Acre 7/8, Baja 9/10, Beca
 * 11/12.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "MemTable.h"
#include "Convert.h"
#include "SummaryError.h"
#include "SummaryTables.h"
#include "SummaryTestSupport.h"
#include "WorkSheetEdadEscolaridad.h"

using namespace tabulex;
using tabulex::test::cellOf;

namespace {

using Cells = std::set<std::pair<int, int>>;

// Every count cell that is not "0", as (column, row).
Cells nonZeroCounts(const WorkSheetEdadEscolaridad& sheet) {
  // Column 0 and row 0 are labels and are skipped. Any other text but "0", even one that is no
  // number, counts as nonzero, and the ordered set lets whole results be compared at once.
  Cells out;
  for (int col = 1; col < sheet.colCount(); ++col) {
    for (int row = 1; row < sheet.rowCount(); ++row) {
      if (sheet.cell(col, row) != QLatin1String("0")) out.insert({col, row});
    }
  }
  return out;
}

WorkSheetEdadEscolaridad prepared() {
  WorkSheetEdadEscolaridad sheet;
  sheet.PreparaGridEdadEscolaridad();
  return sheet;
}

}  // namespace

// Cells set before Prepara, a count at (3,4) and a label at (0,12), are overwritten, so Prepara
// does not depend on earlier contents.
TEST(WorkSheet, PreparaWritesTheLabelsAndZeros) {
  WorkSheetEdadEscolaridad sheet;
  sheet.setCell(3, 4, QStringLiteral("77"));
  sheet.setCell(0, 12, QStringLiteral("x"));
  sheet.PreparaGridEdadEscolaridad();
  EXPECT_EQ(sheet.colCount(), 13);
  EXPECT_EQ(sheet.rowCount(), 17);
  const QStringList rows = {"Gpo Edad", "<14",     "15-18",    "19-24",   "25-34",   "35>",
                            "TOTAL",    "Prim I",  "Prim C",   "Secun I", "Secun C", "MedSup I",
                            "MEdSup C", "Super I", "Super C",  "Posgrado", "TOTAL"};
  const QStringList cols = {"Gpo Edad", "Insc F", "Insc M", "Curso F", "Curso M", "Acre F", "Acre M",
                            "No Acre F", "No Acre M", "Baja F", "Baja M", "Beca F", "Beca M"};
  for (int r = 0; r < 17; ++r) EXPECT_EQ(sheet.cell(0, r), rows[r]) << r;
  for (int c = 0; c < 13; ++c) EXPECT_EQ(sheet.cell(c, 0), cols[c]) << c;
  EXPECT_TRUE(nonZeroCounts(sheet).empty());
}

// Age 20 gives row 3 and schooling "3" gives row 7 + 3 = 10. A male BAJA record with beca "50"
// sets Insc M (2), Baja M (10) and Beca M (12) in both rows, and no TOTAL row changes before the
// totals call.
TEST(WorkSheet, TheDocumentedRecordTouchesExactlySixCells) {
  WorkSheetEdadEscolaridad sheet = prepared();
  sheet.AltaGridEdadEscolaridad(20, QStringLiteral("3"), QStringLiteral("BAJA"), QStringLiteral("50"),
                                QStringLiteral("M"));
  EXPECT_EQ(nonZeroCounts(sheet), (Cells{{2, 3}, {10, 3}, {12, 3}, {2, 10}, {10, 10}, {12, 10}}));
  for (auto [c, r] : nonZeroCounts(sheet)) EXPECT_EQ(sheet.cell(c, r), QStringLiteral("1"));
}

// Ages up to 14, negatives included, go to row 1; 15-18 to row 2; 19-24 to row 3; 25-34 to row 4;
// 35 and above to row 5. Status "X" sets no status column and beca "0" no Beca column, so only
// Insc F changes, in the age row and in row 7 for schooling "0".
TEST(WorkSheet, AgeRowsStatusColumnsAndSexPairs) {
  const std::pair<int, int> ages[] = {{-2, 1}, {0, 1}, {14, 1}, {15, 2}, {18, 2}, {19, 3},
                                      {24, 3}, {25, 4}, {34, 4}, {35, 5}, {99, 5}};
  for (auto [age, row] : ages) {
    SCOPED_TRACE(age);
    WorkSheetEdadEscolaridad sheet = prepared();
    sheet.AltaGridEdadEscolaridad(age, QStringLiteral("0"), QStringLiteral("X"), QStringLiteral("0"),
                                  QStringLiteral("F"));
    EXPECT_EQ(nonZeroCounts(sheet), (Cells{{1, row}, {1, 7}}));
  }
  // With age 16 (row 2) and schooling "8" (row 15), statuses are matched exactly: CURSO sets 3/4,
  // ACREDITADO 5/6, NO ACREDITADO 7/8 and BAJA 9/10, while neither the empty status nor
  // "acreditado" sets one. Beca "1", "100" and "7" set Beca but "0" does not, and only "M" picks
  // the male column.
  struct Case {
    const char* status;
    const char* sex;
    const char* beca;
    Cells cells;
  } cases[] = {
      {"CURSO", "F", "1", {{1, 2}, {3, 2}, {11, 2}, {1, 15}, {3, 15}, {11, 15}}},
      {"ACREDITADO", "M", "0", {{2, 2}, {6, 2}, {2, 15}, {6, 15}}},
      {"NO ACREDITADO", "F", "100", {{1, 2}, {7, 2}, {11, 2}, {1, 15}, {7, 15}, {11, 15}}},
      {"BAJA", "F", "0", {{1, 2}, {9, 2}, {1, 15}, {9, 15}}},
      {"", "M", "7", {{2, 2}, {12, 2}, {2, 15}, {12, 15}}},
      {"acreditado", "F", "0", {{1, 2}, {1, 15}}},
      {"CURSO", "MASCULINO", "0", {{1, 2}, {3, 2}, {1, 15}, {3, 15}}},  // only "M" is male here
      {"CURSO", "m", "0", {{1, 2}, {3, 2}, {1, 15}, {3, 15}}},  // the run upper-cases before
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.status) + "/" + c.sex + "/" + c.beca);
    WorkSheetEdadEscolaridad sheet = prepared();
    sheet.AltaGridEdadEscolaridad(16, QStringLiteral("8"), QString::fromLatin1(c.status), QString::fromLatin1(c.beca),
                                  QString::fromLatin1(c.sex));
    EXPECT_EQ(nonZeroCounts(sheet), c.cells);
  }
}

// Twelve records with ages 10 to 43 and schooling i % 9 from 0 to 8, so each lands in one age row
// and one schooling row and both TOTAL rows must match. A second totals call gives the same
// values, so it sums the data rows rather than adding to the old total. Records 0, 4 and 8 are
// male, giving 3 of 12.
TEST(WorkSheet, CountsAccumulateAndTotalsAreRecomputedNotAdded) {
  WorkSheetEdadEscolaridad sheet = prepared();
  for (int i = 0; i < 12; ++i) {
    sheet.AltaGridEdadEscolaridad(10 + 3 * i, QString::number(i % 9), i % 2 ? QStringLiteral("BAJA") : QStringLiteral("CURSO"),
                                  QString::number(i % 3), i % 4 ? QStringLiteral("F") : QStringLiteral("M"));
  }
  EXPECT_EQ(sheet.cell(1, 6), QStringLiteral("0"));  // no totals before TotalesGridEdadEscolaridad
  sheet.TotalesGridEdadEscolaridad();
  const QString first6 = sheet.cell(1, 6);
  sheet.TotalesGridEdadEscolaridad();
  EXPECT_EQ(sheet.cell(1, 6), first6);
  for (int col = 1; col < 13; ++col) {
    int ages = 0, school = 0;
    for (int r = 1; r <= 5; ++r) ages += sheet.cell(col, r).toInt();
    for (int r = 7; r <= 15; ++r) school += sheet.cell(col, r).toInt();
    EXPECT_EQ(sheet.cell(col, 6).toInt(), ages) << col;
    EXPECT_EQ(sheet.cell(col, 16).toInt(), school) << col;
    EXPECT_EQ(sheet.cell(col, 6), sheet.cell(col, 16)) << col;
  }
  EXPECT_EQ(sheet.cell(1, 6).toInt() + sheet.cell(2, 6).toInt(), 12);
  EXPECT_EQ(sheet.cell(2, 6), QStringLiteral("3"));  // records 0, 4, 8 are male
}

// The age row's counts are written before beca is converted. Insc M and Baja M in row 3 are
// already "1" when "5O" fails, while the schooling row and the Beca columns stay at zero.
TEST(WorkSheet, AScholarshipThatIsNoNumberFailsAfterTheFirstAgeCounts) {
  WorkSheetEdadEscolaridad sheet = prepared();
  try {
    sheet.AltaGridEdadEscolaridad(20, QStringLiteral("3"), QStringLiteral("BAJA"), QStringLiteral("5O"),
                                  QStringLiteral("M"));
    FAIL() << "accepted";
  } catch (const ConvertError& e) {
    EXPECT_STREQ(e.what(), "'5O' is not a valid integer value");
  }
  EXPECT_EQ(nonZeroCounts(sheet), (Cells{{2, 3}, {10, 3}}));
}

TEST(WorkSheet, SchoolingTextsThatStandForALevelCountInItsRow) {
  // The run passes schooling texts such as "03" through; they count in the
  // row of their value, so both TOTAL rows stay equal.
  for (const char* text : {"03", " 3", "+3"}) {
    SCOPED_TRACE(text);
    WorkSheetEdadEscolaridad sheet = prepared();
    sheet.AltaGridEdadEscolaridad(20, QString::fromLatin1(text), QStringLiteral("X"), QStringLiteral("0"),
                                  QStringLiteral("F"));
    EXPECT_EQ(nonZeroCounts(sheet), (Cells{{1, 3}, {1, 10}}));
  }
  WorkSheetEdadEscolaridad sheet = prepared();  // out of range: no schooling row
  sheet.AltaGridEdadEscolaridad(20, QStringLiteral("9"), QStringLiteral("X"), QStringLiteral("0"), QStringLiteral("F"));
  EXPECT_EQ(nonZeroCounts(sheet), (Cells{{1, 3}}));
}

// A count is raised by converting the cell's text, so "uno" throws ConvertError and stays as it
// is, while "41" becomes "42". Null status and sex set only Insc F.
TEST(WorkSheet, ACellThatIsNoNumberFailsWhenCounted) {
  WorkSheetEdadEscolaridad sheet = prepared();
  sheet.setCell(1, 3, QStringLiteral("uno"));
  EXPECT_EQ(sheet.cell(1, 3), QStringLiteral("uno"));
  EXPECT_THROW(sheet.AltaGridEdadEscolaridad(20, QStringLiteral("0"), QString(), QStringLiteral("0"), QString()),
               ConvertError);
  sheet.setCell(1, 3, QStringLiteral("41"));
  sheet.AltaGridEdadEscolaridad(20, QStringLiteral("0"), QString(), QStringLiteral("0"), QString());
  EXPECT_EQ(sheet.cell(1, 3), QStringLiteral("42"));
}

// Sheet rows 1-16 become table rows 0-15. The record aged 40 (sheet row 5) appears in table row 4,
// schooling "5" (sheet row 12) in table row 11, and the schooling TOTAL (sheet row 16) in row 15.
// The unique_ptr deletes the table at the end of the test.
TEST(WorkSheet, ATablaAppendsRowsOneToSixteen) {
  std::unique_ptr<MemTable> table(SummaryTables::createTablaEdadEscolaridad(nullptr));
  WorkSheetEdadEscolaridad sheet = prepared();
  sheet.AltaGridEdadEscolaridad(40, QStringLiteral("5"), QStringLiteral("ACREDITADO"), QStringLiteral("0"),
                                QStringLiteral("M"));
  sheet.TotalesGridEdadEscolaridad();
  sheet.GridEdadEscolaridadATabla(*table);
  ASSERT_EQ(table->rowCount(), 16);
  ASSERT_EQ(table->fieldCount(), 13);
  const QStringList fields = {"Caracteristicas", "Insc_F", "Insc_M", "Curso_F", "Curso_M", "Acre_F", "Acre_M",
                              "NoAcre_F", "NoAcre_M", "Baja_F", "Baja_M", "Beca_F", "Beca_M"};
  for (int f = 0; f < 13; ++f) {
    EXPECT_EQ(table->field(f).name, fields[f]);
    EXPECT_EQ(table->field(f).type, f == 0 ? FieldType::Text : FieldType::Integer);
  }
  EXPECT_EQ(table->field(0).size, 20);
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 13; ++c) EXPECT_EQ(cellOf(*table, r, fields[c]), sheet.cell(c, r + 1)) << r << "," << c;
  }
  EXPECT_EQ(cellOf(*table, 11, "Caracteristicas"), QStringLiteral("MEdSup C"));
  EXPECT_EQ(cellOf(*table, 10, "Caracteristicas"), QStringLiteral("MedSup I"));
  EXPECT_EQ(cellOf(*table, 11, "Acre_M"), QStringLiteral("1"));
  EXPECT_EQ(cellOf(*table, 4, "Acre_M"), QStringLiteral("1"));
  EXPECT_EQ(cellOf(*table, 15, "Acre_M"), QStringLiteral("1"));
}
