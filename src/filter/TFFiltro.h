#pragma once
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "DatePicker.h"
#include "FilterCriteria.h"
#include "FilterText.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStyleOptionViewItem;
class QTableView;

namespace tabulex {

namespace data {
class Query;
class Session;
}  // namespace data
namespace filter {
class DatasetTableModel;
}  // namespace filter

// The filter window (unit UFiltro): the source folder and its campus list, the
// criteria, and "Filtrar", which builds the student query and opens a results
// window with it. The program's main window for the whole run.
class TFFiltro : public QWidget {
  Q_OBJECT
 public:
  // What start-up hands the window: the program folder (with its trailing
  // separator), where the engine keeps its working files, and the password of
  // the source tables.
  struct Startup {
    QString programFolder;
    QString password;
  };

  // The designed client size; "Filtrar" ends 546 pixels down and the bottom
  // strip is 14 high, so a screen too small for the whole window may cut it
  // down to kMinClientHeight.
  static constexpr int kClientWidth = 522;
  static constexpr int kClientHeight = 580;
  static constexpr int kMinClientHeight = 560;
  static constexpr int kAssumedTitleHeight = 30;

  explicit TFFiltro(const Startup& startup, QWidget* parent = nullptr);
  ~TFFiltro() override;

  // Controls.
  QLabel* Label1 = nullptr;
  QPushButton* Button1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QTableView* DBGrid1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QLabel* Label3 = nullptr;
  filter::DatePicker* DateTimePicker1 = nullptr;
  QLabel* Label4 = nullptr;
  filter::DatePicker* DateTimePicker2 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  QCheckBox* CheckBox3 = nullptr;
  QLabel* Label5 = nullptr;
  QListWidget* CheckListBox1 = nullptr;
  QLabel* Label6 = nullptr;
  QListWidget* CheckListBox2 = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QButtonGroup* RadioGroup1Items = nullptr;  // ids 0 "Finicio", 1 "Ftermino"
  QPushButton* Button2 = nullptr;
  QLabel* Label8 = nullptr;
  QFrame* Panel1 = nullptr;
  QLabel* Label7 = nullptr;

  // Non-visual components.
  data::Session* Session1 = nullptr;
  data::Query* QPLanteles = nullptr;
  filter::DatasetTableModel* DSPlanteles = nullptr;

  // The student query as last built; created by FormCreate, freed by FormClose.
  QStringList* G_SQL = nullptr;

  // Handlers and working methods.
  void FormCreate();
  void FormClose();
  void Button1Click();
  void CargarPlanteles(const QString& V_DirPlanteles);
  void DBGrid1DrawColumnCell(QStyleOptionViewItem& option, int DataCol) const;
  void Button2Click();
  void FiltroBasico();
  void CheckBox1Click();
  void CheckBox2Click();
  void CheckBox3Click();

  // The criteria as the controls hold them now, the campus of the grid's
  // current row included.
  filter::FilterCriteria criteria() const;
  // ClaveCorta of the campus grid's current row; empty without one.
  QString campusKey() const;
  // Creates the results window for `text`, runs its query and shows it
  // modally; a failing run is reported and the window is not shown.
  void abrirResultados(const filter::FilterText& text);
  // Fixed size as designed, but never larger than `available`, with the title
  // bar and "Filtrar" on it (done when first shown).
  void placeOnScreen(const QRect& available);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  void buildTabOrder();
  static QStringList checkedItems(const QListWidget* list);

  Startup startup_;
  bool centred_ = false;
};

}  // namespace tabulex
