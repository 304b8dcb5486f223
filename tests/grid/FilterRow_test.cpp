// The filter row as a spreadsheet user expects it: typed beginnings without
// regard to case or accents, wildcards, comparisons and ranges on numbers
// and dates, and a drop-down of values to tick with "(Todos)", "(Vacíos)" and
// a search box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include "FilterCombo.h"
#include "FilterCondition.h"
#include "FilterHeader.h"
#include "FilterValueList.h"
#include "FormatSettings.h"
#include "GridView.h"
#include "ListDataset.h"
#include "ValueCheckModel.h"

using namespace tabulex;
using tabulex::test::ListDataset;

namespace {

QVariant n(qint64 v) { return QVariant::fromValue<qint64>(v); }

class FilterRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FormatSettings::setDateSeparator('/');
    data.setFields({{"Status", FieldType::Text, 20},
                    {"Curso", FieldType::Text, 60},
                    {"Horas", FieldType::Integer, 0},
                    {"Finicio", FieldType::Date, 0},
                    {"Edad", FieldType::Float, 0}});
    data.addRow({"ACREDITADO", "Soldadura básica", n(40), QDate(2015, 9, 1), 25.5});            // 0
    data.addRow({"NO ACREDITADO", "Cocina mexicana", n(120), QDate(2015, 12, 31), 18.0});       // 1
    data.addRow({"acreditado", "Computación", n(400), QDate(2016, 2, 29), 40.25});             // 2
    data.addRow({"BAJA", QVariant(), n(8), QVariant(), QVariant()});                          // 3
    data.addRow({"CURSO", "Soldadura_avanzada", n(60), QDate(2015, 10, 15), 33.0});           // 4
    data.addRow({QVariant(), "Corte y confección", n(40), QDate(2014, 12, 31), 19.9});         // 5
    view.resize(900, 400);
    view.setDataset(&data);
    view.addColumnsForAllFields();
  }
  int column(const QString& name) const {
    for (int c = 0; c < view.columnCount(); ++c)
      if (view.columnFieldName(c) == name) return c;
    return -1;
  }
  std::vector<int> rows() const { return view.content().rows; }
  QStringList entries(FilterValueList* list) const {
    QStringList out;
    for (int r = 0; r < list->model()->rowCount(); ++r) out << list->model()->index(r).data().toString();
    return out;
  }
  void clickEntry(FilterValueList* list, int row) {
    QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {},
                      list->list()->visualRect(list->model()->index(row)).center());
  }

  ListDataset data;
  GridView view;
};

}  // namespace

TEST_F(FilterRowTest, TypedConditionsChooseRowsLikeASpreadsheet) {
  struct Case {
    const char* field;
    QString typed;
    std::vector<int> rows;
  };
  const Case cases[] = {
      // Texts: the beginning, without regard to case or accents.
      {"Status", "ACRE", {0, 2}},
      {"Status", "acre", {0, 2}},
      {"Status", "ACREDITADO", {0, 2}},
      {"Status", "%ACRE%", {0, 1, 2}},
      {"Status", "*credit*", {0, 1, 2}},
      {"Status", "?aja", {3}},
      {"Status", "_URSO", {4}},
      {"Status", "NADA", {}},
      {"Curso", "computacion", {2}},
      {"Curso", "SOLDADURA B", {0}},
      {"Curso", "*CION", {2, 5}},
      {"Curso", "soldadura_", {0, 4}},  // "_" stands for any one character
      {"Curso", "co*mex", {1}},
      {"Curso", "  cocina ", {1}},  // blanks around the typed text are not asked for
      // Numbers: comparisons and ranges; a bare number is a beginning.
      {"Horas", "40", {0, 2, 5}},
      {"Horas", "=40", {0, 5}},
      {"Horas", ">60", {1, 2}},
      {"Horas", ">=60", {1, 2, 4}},
      {"Horas", "<40", {3}},
      {"Horas", "<= 40", {0, 3, 5}},
      {"Horas", "<>40", {1, 2, 3, 4}},
      {"Horas", "40..120", {0, 1, 4, 5}},
      {"Horas", "..40", {0, 3, 5}},
      {"Horas", "100..", {1, 2}},
      {"Edad", ">25,5", {2, 4}},  // a decimal comma is understood too
      {"Edad", "18..20", {1, 5}},
      {"Edad", ">x", {}},         // not a number: read as text, which no value begins with
      // Dates: comparisons and ranges on the date, not its text.
      {"Finicio", ">=01/10/2015", {1, 2, 4}},
      {"Finicio", "<1/9/2015", {5}},
      {"Finicio", "01/09/2015..31/12/2015", {0, 1, 4}},
      {"Finicio", "=29/02/2016", {2}},
      {"Finicio", "<>31/12/2015", {0, 2, 3, 4, 5}},  // blanks are not equal to a date
      {"Finicio", "31/12", {1, 5}},                   // a beginning of the text
      {"Finicio", "*/2015", {0, 1, 4}},
  };
  for (const Case& c : cases) {
    view.clearFilters();
    view.setColumnFilter(column(c.field), c.typed);
    EXPECT_EQ(rows(), c.rows) << c.field << " " << c.typed.toStdString();
    EXPECT_EQ(view.columnFilter(column(c.field)), c.typed) << "the box keeps what was typed";
  }
}

TEST_F(FilterRowTest, FoldIgnoresCaseAndAccents) {
  EXPECT_EQ(FilterCondition::fold("Ñandú ÁÉÍÓÚ Ü"), FilterCondition::fold("nandu aeiou u"));
  EXPECT_NE(FilterCondition::fold("año"), FilterCondition::fold("ano "));
}

TEST_F(FilterRowTest, ValueListTicksBlanksSearchAndSeveralValues) {
  view.show();
  const int status = column("Status");
  FilterCombo* editor = view.filterHeader()->editor(status);
  editor->showPopup();
  FilterValueList* list = editor->valueList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(entries(list), QStringList({"(Todos)", "(Vacíos)", "ACREDITADO", "BAJA", "CURSO", "NO ACREDITADO"}));
  EXPECT_TRUE(list->searchBox()->hasFocus()) << "typing goes to the search box at once";

  // "(Todos)" clears every tick; then BAJA and the blanks are ticked.
  clickEntry(list, 0);
  EXPECT_EQ(list->model()->index(0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_FALSE(list->acceptButton()->isEnabled()) << "nothing ticked, nothing to accept";
  clickEntry(list, 1);
  clickEntry(list, 3);
  EXPECT_EQ(list->model()->index(0).data(Qt::CheckStateRole).toInt(), Qt::PartiallyChecked);
  QTest::mouseClick(list->acceptButton(), Qt::LeftButton);
  EXPECT_EQ(rows(), std::vector<int>({3, 5}));
  EXPECT_EQ(editor->currentText(), "(Vacíos); BAJA");

  // The search box narrows the list; what is ticked among what it found is
  // the filter.
  editor->showPopup();
  EXPECT_EQ(list->model()->index(3).data(Qt::CheckStateRole).toInt(), Qt::Checked) << "the list opens as filtered";
  QTest::keyClicks(list->searchBox(), "acred");
  EXPECT_EQ(entries(list), QStringList({"(Todos)", "ACREDITADO", "NO ACREDITADO"}));
  clickEntry(list, 0);  // ticks both found
  QTest::keyClick(list->searchBox(), Qt::Key_Return);
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(rows(), std::vector<int>({0, 1, 2}));

  // Esc closes the list and changes nothing.
  editor->showPopup();
  clickEntry(list, 0);
  QTest::keyClick(list->searchBox(), Qt::Key_Escape);
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(rows(), std::vector<int>({0, 1, 2}));

  // The other columns' filters narrow the list; no blanks, no "(Vacíos)".
  view.setColumnFilter(column("Horas"), "40");
  editor->showPopup();
  EXPECT_EQ(entries(list), QStringList({"(Todos)", "(Vacíos)", "ACREDITADO"}));
  view.setColumnFilter(column("Horas"), ">100");
  editor->showPopup();
  EXPECT_EQ(entries(list), QStringList({"(Todos)", "acreditado", "NO ACREDITADO"}));
  list->close();
}

TEST_F(FilterRowTest, ValueListIsWideEnoughForItsLongestValueWithinTheScreen) {
  view.show();
  const QString longest = "ESPECIALIDAD EN SOLDADURA POR ARCO ELÉCTRICO Y OXIACETILENO, NIVEL AVANZADO";
  data.addRow({"BAJA", longest, n(1), QVariant(), QVariant()});
  FilterCombo* editor = view.filterHeader()->editor(column("Curso"));
  editor->showPopup();
  FilterValueList* list = editor->valueList();
  ASSERT_NE(list, nullptr);
  const int needed = list->list()->fontMetrics().horizontalAdvance(longest);
  EXPECT_GT(list->list()->viewport()->width(), needed) << "the longest value shows whole";
  EXPECT_GE(list->width(), editor->width());
  EXPECT_GE(list->list()->sizeHintForRow(0), list->list()->fontMetrics().height()) << "rows tall enough to read";
  const QRect screen = editor->screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(list->geometry())) << "within the screen";

  data.addRow({"BAJA", QString(400, QLatin1Char('W')), n(1), QVariant(), QVariant()});
  editor->showPopup();
  EXPECT_LE(list->width(), screen.width());
  list->close();
}

TEST_F(FilterRowTest, TheSortedColumnShowsItsArrow) {
  view.show();
  QHeaderView* header = view.tableView()->horizontalHeader();
  const int horas = column("Horas");
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(horas) + 5, 5));
  EXPECT_TRUE(header->isSortIndicatorShown());
  EXPECT_EQ(header->sortIndicatorSection(), horas);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
  // The arrow is painted: the sorted section differs from the same section
  // unsorted.
  const QRect section(header->sectionViewportPosition(horas), 0, header->sectionSize(horas), header->height());
  const QImage sorted = header->viewport()->grab(section).toImage();
  view.sortByColumn(-1, Qt::AscendingOrder);
  const QImage unsorted = header->viewport()->grab(section).toImage();
  EXPECT_NE(sorted, unsorted);
}

TEST_F(FilterRowTest, EscPutsBackTheAppliedFilterAndEnterOnTickedValuesKeepsThem) {
  view.show();
  const int status = column("Status");
  FilterCombo* editor = view.filterHeader()->editor(status);
  view.setColumnFilterValues(status, {"BAJA", "CURSO"}, false);
  ASSERT_EQ(editor->currentText(), "BAJA; CURSO");
  QTest::mouseClick(editor->lineEdit(), Qt::LeftButton);
  QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(rows(), std::vector<int>({3, 4})) << "Enter on the values as shown keeps them";

  QTest::keyClicks(editor->lineEdit(), "x");
  QTest::keyClick(editor->lineEdit(), Qt::Key_Escape);
  EXPECT_EQ(editor->currentText(), "BAJA; CURSO") << "Esc drops what was typed";
  EXPECT_EQ(rows(), std::vector<int>({3, 4}));

  editor->lineEdit()->clear();
  QTest::keyClicks(editor->lineEdit(), "acre");
  QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(rows(), std::vector<int>({0, 2}));
  EXPECT_EQ(editor->currentText(), "acre");
}
