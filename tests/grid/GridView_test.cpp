#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "FilterCombo.h"
#include "FilterHeader.h"
#include "FilterValueList.h"
#include "FormatSettings.h"
#include "ValueCheckModel.h"
#include "GridView.h"
#include "ListDataset.h"
#include "MemTable.h"

using namespace tabulex;
using tabulex::test::ListDataset;

namespace {

QVariant n(qint64 v) { return QVariant::fromValue<qint64>(v); }

// Five courses; row numbers in the comments are data set rows.
class GridFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    FormatSettings::setDateSeparator('/');
    data.setFields({{"Clave", FieldType::Text, 5},
                    {"Area", FieldType::Text, 20},
                    {"Horas", FieldType::Integer, 0},
                    {"Inicio", FieldType::Date, 0},
                    {"Costo", FieldType::Float, 0}});
    data.addRow({"A1", "Arte", n(40), QDate(2015, 9, 1), 10.5});      // 0
    data.addRow({"B2", "Belleza", n(8), QDate(2015, 1, 20), QVariant()});  // 1
    data.addRow({"c3", "arte", n(120), QVariant(), 3.0});              // 2
    data.addRow({"D4", "Computo", n(8), QDate(2016, 3, 5), 7.25});     // 3
    data.addRow({"E5", "Belleza", n(40), QDate(2014, 12, 31), 100.0});  // 4
    view.resize(800, 400);
    view.setDataset(&data);
    view.addColumnsForAllFields();
  }
  std::vector<int> rows() const { return view.content().rows; }
  int column(const QString& name) const {
    for (int c = 0; c < view.columnCount(); ++c)
      if (view.columnFieldName(c) == name) return c;
    return -1;
  }

  ListDataset data;
  GridView view;
};

}  // namespace

TEST_F(GridFixture, ColumnsFollowFieldOrderWithoutDuplicates) {
  view.addColumnsForAllFields();
  ASSERT_EQ(view.columnCount(), 5);
  EXPECT_EQ(view.columnCaption(2), "Horas");
  EXPECT_GE(view.columnWidth(2), GridView::kDefaultColumnWidth);
  view.setColumnWidth("horas", 90);
  EXPECT_EQ(view.columnWidth(2), 90);
  EXPECT_EQ(view.content().columns[2].width, 90);
  EXPECT_EQ(view.infoText(), "Registro 1 de 5");
}

TEST_F(GridFixture, DropDownListsValuesOfRowsPassingTheOtherFilters) {
  const int area = column("Area"), horas = column("Horas");
  EXPECT_EQ(view.filterValues(area), QStringList({"Arte", "Belleza", "Computo"})) << "arte and Arte once";
  EXPECT_EQ(view.filterValues(horas), QStringList({"8", "40", "120"}));  // numbers in numeric order

  view.setColumnFilter(horas, "40");
  EXPECT_EQ(rows(), std::vector<int>({0, 4}));
  EXPECT_EQ(view.filterValues(area), QStringList({"Arte", "Belleza"}));
  EXPECT_EQ(view.filterValues(horas), QStringList({"8", "40", "120"})) << "its own filter does not narrow a column";

  view.setColumnFilter(area, "belleza");  // without regard to case
  EXPECT_EQ(rows(), std::vector<int>({4}));
  EXPECT_EQ(view.filterValues(horas), QStringList({"8", "40"}));

  view.setColumnFilter(horas, "");
  EXPECT_EQ(rows(), std::vector<int>({1, 4}));
  view.clearFilters();
  EXPECT_EQ(view.visibleRowCount(), 5);
}

TEST_F(GridFixture, FilterRowEditorsDriveTheFilter) {
  view.show();
  FilterHeader* header = view.filterHeader();
  const int area = column("Area");
  FilterCombo* editor = header->editor(area);
  ASSERT_NE(editor, nullptr);

  // A typed condition is taken on Enter.
  QTest::mouseClick(editor->lineEdit(), Qt::LeftButton);
  QTest::keyClicks(editor->lineEdit(), "comp");
  EXPECT_EQ(view.visibleRowCount(), 5) << "nothing changes until Enter";
  QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(rows(), std::vector<int>({3}));

  // The drop-down lists the values of the rows passing the other filters,
  // ticked as the typed condition lets them through.
  view.setColumnFilter(column("Horas"), "40");
  EXPECT_EQ(rows(), std::vector<int>({}));
  editor->showPopup();
  FilterValueList* list = editor->valueList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isVisible());
  QStringList entries, ticked;
  for (int r = 0; r < list->model()->rowCount(); ++r) {
    const QModelIndex i = list->model()->index(r);
    entries << i.data().toString();
    if (i.data(Qt::CheckStateRole).toInt() == Qt::Checked) ticked << i.data().toString();
  }
  EXPECT_EQ(entries, QStringList({"(Todos)", "Arte", "Belleza"}));
  EXPECT_EQ(ticked, QStringList()) << "\"comp\" lets neither through";

  // Ticking "(Todos)" and accepting clears the column's filter.
  QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {}, list->list()->visualRect(list->model()->index(0)).center());
  QTest::mouseClick(list->acceptButton(), Qt::LeftButton);
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(view.columnFilter(area), "");
  EXPECT_EQ(editor->currentText(), "");
  EXPECT_EQ(rows(), std::vector<int>({0, 4}));

  // One value ticked alone.
  editor->showPopup();
  QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {}, list->list()->visualRect(list->model()->index(0)).center());
  QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {}, list->list()->visualRect(list->model()->index(2)).center());
  QTest::keyClick(list->list(), Qt::Key_Return);
  EXPECT_EQ(rows(), std::vector<int>({4}));
  EXPECT_EQ(editor->currentText(), "Belleza");
}

TEST_F(GridFixture, SortIsTypedStableAndPutsNullFirst) {
  struct Case {
    const char* field;
    Qt::SortOrder order;
    std::vector<int> rows;
  } cases[] = {
      {"Horas", Qt::AscendingOrder, {1, 3, 0, 4, 2}},   // 8 < 40 < 120, ties in data order
      {"Horas", Qt::DescendingOrder, {2, 0, 4, 1, 3}},
      {"Inicio", Qt::AscendingOrder, {2, 4, 1, 0, 3}},  // null first, then by date
      {"Costo", Qt::AscendingOrder, {1, 2, 3, 0, 4}},   // 3 < 7.25 < 10.5 < 100
      {"Clave", Qt::DescendingOrder, {4, 3, 2, 1, 0}},  // text without regard to case
      {"Area", Qt::AscendingOrder, {0, 2, 1, 4, 3}},    // Arte = arte without case: data order kept
  };
  for (const Case& c : cases) {
    view.sortByColumn(column(c.field), c.order);
    EXPECT_EQ(rows(), c.rows) << c.field << " " << c.order;
  }
}

TEST_F(GridFixture, FilteredAndSortedContentAndHeaderClicks) {
  view.show();
  QHeaderView* header = view.tableView()->horizontalHeader();
  const int inicio = column("Inicio");
  const QPoint onCaption(header->sectionViewportPosition(inicio) + 5, 5);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onCaption);
  EXPECT_EQ(view.sortColumn(), inicio);
  EXPECT_EQ(rows(), std::vector<int>({2, 4, 1, 0, 3}));
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onCaption);
  EXPECT_EQ(view.sortOrder(), Qt::DescendingOrder);
  EXPECT_EQ(rows(), std::vector<int>({3, 0, 1, 4, 2}));

  view.setColumnFilter(column("Horas"), "8");
  const GridContent content = view.content();
  EXPECT_EQ(content.rows, std::vector<int>({3, 1}));
  ASSERT_EQ(content.columnCount(), 5);
  EXPECT_EQ(content.text(0, 3), "05/03/2016");
  EXPECT_EQ(content.value(1, 2).toLongLong(), 8);
  EXPECT_TRUE(content.isNull(1, 4));
  EXPECT_EQ(view.infoText(), "Registro 1 de 2");
}

TEST_F(GridFixture, ClipboardTextOfSelection) {
  const QString captions = "Clave\tArea\tHoras\tInicio\tCosto";
  EXPECT_EQ(view.clipboardText(false), captions) << "no selection: the captions line alone";
  EXPECT_TRUE(view.selectionContent().rows.empty());

  view.sortByColumn(column("Clave"), Qt::DescendingOrder);  // view order: E5 D4 c3 B2 A1
  view.selectViewRows({2, 0});
  EXPECT_EQ(view.selectedViewRows(), std::vector<int>({0, 2}));
  EXPECT_EQ(view.selectionContent().rows, std::vector<int>({4, 2}));
  EXPECT_EQ(view.clipboardText(false),
            captions + "\r\nE5\tBelleza\t40\t31/12/2014\t100\r\nc3\tarte\t120\t\t3");

  view.CopyToClipboard(false);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), view.clipboardText(false));
  EXPECT_EQ(view.clipboardText(true).count("\r\n"), 5);
}

TEST_F(GridFixture, KeysInsideTheViewSelectAndCopy) {
  view.show();
  QTableView* table = view.tableView();
  QGuiApplication::clipboard()->setText("old");
  QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Clave\tArea\tHoras\tInicio\tCosto");

  QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(view.selectedViewRows().size(), 5u);
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(table, Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().count("\r\n"), 5);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith("E5\tBelleza\t40\t31/12/2014\t100"));
}

TEST_F(GridFixture, NoDataTextWhenEmptyOrDetachedAndBackOnReattach) {
  EXPECT_FALSE(view.showsNoDataText());
  view.setColumnFilter(column("Area"), "Nada");
  EXPECT_TRUE(view.showsNoDataText());
  view.clearFilters();

  view.setDataset(nullptr);
  EXPECT_TRUE(view.showsNoDataText());
  EXPECT_EQ(view.columnCount(), 5) << "detaching keeps the columns";
  EXPECT_EQ(view.clipboardText(true), "Clave\tArea\tHoras\tInicio\tCosto");
  data.addRow({"F6", "Arte", n(1), QVariant(), QVariant()});  // not followed while detached
  view.setDataset(&data);
  EXPECT_EQ(view.visibleRowCount(), 6);

  data.setActive(false);  // a query that failed to open
  EXPECT_TRUE(view.showsNoDataText());
  EXPECT_EQ(view.columnCount(), 5);

  MemTable empty;
  empty.addField("X", FieldType::Integer);
  empty.open();
  GridView other;
  other.setDataset(&empty);
  other.addColumnsForAllFields();
  EXPECT_TRUE(other.showsNoDataText());
  EXPECT_EQ(other.infoText(), "Registro 0 de 0");
}

TEST_F(GridFixture, NewFieldsKeepTheCallersColumnsAndDropVanishedFilters) {
  view.setColumnFilter(column("Costo"), "3");
  view.setColumnFilter(column("Area"), "Arte");
  view.sortByColumn(column("Costo"), Qt::AscendingOrder);
  data.setFields({{"Area", FieldType::Text, 20}, {"Horas", FieldType::Integer, 0}});
  data.addRow({"Arte", n(5)});
  data.addRow({"Belleza", n(6)});

  EXPECT_EQ(view.columnCount(), 5);
  EXPECT_EQ(view.columnFilter(column("Costo")), "");
  EXPECT_EQ(view.columnFilter(column("Area")), "Arte");
  EXPECT_EQ(view.sortColumn(), -1);
  const GridContent content = view.content();
  ASSERT_EQ(content.columnCount(), 2) << "columns without a field are left out of the content";
  EXPECT_EQ(content.columns[0].caption, "Area");
  EXPECT_EQ(content.columns[1].field, 1);
  EXPECT_EQ(content.rows, std::vector<int>({0}));
}

TEST(GridViewRefresh, ManyPostsRefreshTheViewOnce) {
  MemTable t;
  t.addField("Clave", FieldType::Text, 10);
  t.addField("N", FieldType::Integer);
  t.open();
  GridView view;
  view.setDataset(&t);
  view.addColumnsForAllFields();
  QSignalSpy resets(view.tableView()->model(), &QAbstractItemModel::modelReset);
  for (int i = 0; i < 5000; ++i) {
    if (!t.Locate("Clave", {QString::number(i % 100)}, MemTable::CaseInsensitive)) {
      t.Append();
      t.FieldByName("Clave").SetAsString(QString::number(i % 100));
    } else {
      t.Edit();
    }
    t.FieldByName("N").SetAsInteger(t.FieldByName("N").AsInteger() + 1);
    t.Post();
  }
  EXPECT_EQ(resets.count(), 0) << "no refresh per post";
  QTest::qWait(GridView::kRefreshDelayMs * 3);
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(view.visibleRowCount(), 100);
  EXPECT_EQ(view.content().text(0, 1), "50");

  t.EmptyDataSet();
  EXPECT_EQ(view.visibleRowCount(), 0) << "asking for content refreshes at once";
  EXPECT_TRUE(view.showsNoDataText());
}

TEST_F(GridFixture, NavigatorMovesFocusAndKeepsABookmark) {
  view.show();
  GridNavigator* nav = view.navigator();
  auto press = [&](GridNavigator::Button b) { nav->button(b)->click(); };
  press(GridNavigator::Next);
  EXPECT_EQ(view.infoText(), "Registro 2 de 5");
  EXPECT_EQ(view.selectedViewRows(), std::vector<int>({1}));
  press(GridNavigator::SetBookmark);
  press(GridNavigator::Last);
  EXPECT_EQ(view.infoText(), "Registro 5 de 5");
  press(GridNavigator::Next);
  EXPECT_EQ(view.currentViewRow(), 4);
  press(GridNavigator::GotoBookmark);
  EXPECT_EQ(view.currentViewRow(), 1);
  press(GridNavigator::First);
  EXPECT_EQ(view.currentViewRow(), 0);
  QTableView* table = view.tableView();
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(3, 1)).center());
  EXPECT_EQ(view.infoText(), "Registro 4 de 5") << "a click moves the focused record";
  QTest::keyClick(table, Qt::Key_Up);
  EXPECT_EQ(view.infoText(), "Registro 3 de 5");
  view.setColumnFilter(column("Area"), "Arte");
  press(GridNavigator::Filter);
  EXPECT_EQ(view.visibleRowCount(), 5);
  EXPECT_EQ(nav->button(GridNavigator::PriorPage)->toolTip(), "Página anterior");
}

TEST_F(GridFixture, RightClickOpensThePopupMenu) {
  view.show();
  QMenu menu;
  menu.addAction("Copiar");
  view.setPopupMenu(&menu);
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), view.tableView()->viewport()->mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(view.tableView()->viewport(), &event);
  EXPECT_TRUE(menu.isVisible());
  menu.close();
}
