#include "TFFiltro.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <algorithm>
#include <memory>

#include "CampusCellDelegate.h"
#include "CampusQueryText.h"
#include "CheckListStyle.h"
#include "DatasetTableModel.h"
#include "DatePicker.h"
#include "Dialogs.h"
#include "ErrorClassName.h"
#include "ErrorReport.h"
#include "Query.h"
#include "ScreenFit.h"
#include "Session.h"
#include "TFBase.h"

namespace tabulex {

namespace {

const QString kSessionName = QStringLiteral("MiSesion");

QFont tahoma(int pixelSize) {
  QFont font(QStringLiteral("Tahoma"));
  // Close substitutes, narrowest first, where Tahoma is missing.
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("Arial")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  return font;
}

// Labels size themselves to their text, and a box's caption must not be cut
// when a substitute font runs wider than Tahoma: widen, never narrow.
void fitText(QWidget* widget) {
  const int wanted = widget->sizeHint().width();
  if (wanted > widget->width()) widget->resize(wanted, widget->height());
}

template <typename W>
W* place(W* widget, int left, int top, int width, int height) {
  widget->setGeometry(left, top, width, height);
  return widget;
}

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height) {
  return place(new QLabel(text, parent), left, top, width, height);
}

QListWidget* checkList(QWidget* parent, const QStringList& items) {
  auto* list = new QListWidget(parent);
  auto* style = new CheckListStyle();
  style->setParent(list);
  list->setStyle(style);
  list->setUniformItemSizes(true);
  for (const QString& text : items) {
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setSizeHint(QSize(0, 13));
  }
  return list;
}

}  // namespace

TFFiltro::TFFiltro(const Startup& startup, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      startup_(startup) {
  setObjectName(QStringLiteral("FFiltro"));
  setWindowTitle(QStringLiteral("Filtro"));
  setFixedSize(kClientWidth, kClientHeight);
  setFont(tahoma(11));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);

  Session1 = new data::Session(this);
  Session1->setObjectName(QStringLiteral("Session1"));
  Session1->setSessionName(kSessionName);
  QPLanteles = new data::Query(this);
  QPLanteles->setObjectName(QStringLiteral("QPLanteles"));
  QPLanteles->setSessionName(kSessionName);
  DSPlanteles = new filter::DatasetTableModel(QPLanteles, this);

  buildControls();
  buildTabOrder();

  // An error while the window is created is reported; the window still opens
  // with whatever steps were done.
  try {
    FormCreate();
  } catch (const std::exception& e) {
    reportError(e, this);
  }
}

TFFiltro::~TFFiltro() { delete G_SQL; }

void TFFiltro::buildControls() {
  Label1 = label(this, QStringLiteral("Origenes"), 12, 25, 43, 13);
  Button1 = place(new QPushButton(QStringLiteral("..."), this), 72, 20, 26, 25);
  Edit1 = place(new QLineEdit(this), 104, 24, 409, 21);
  Label2 = label(this, QStringLiteral("Default"), 12, 54, 35, 13);
  Edit2 = place(new QLineEdit(QStringLiteral("KBLM"), this), 104, 51, 121, 21);

  DBGrid1 = place(new QTableView(this), 12, 78, 501, 208);
  DBGrid1->setModel(DSPlanteles);
  DBGrid1->setFont(tahoma(9));
  DBGrid1->horizontalHeader()->setFont(tahoma(11));
  DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  DBGrid1->verticalHeader()->hide();
  DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  DBGrid1->verticalHeader()->setDefaultSectionSize(16);
  DBGrid1->setShowGrid(false);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setTabKeyNavigation(true);
  DBGrid1->installEventFilter(this);
  DBGrid1->setWordWrap(false);
  // The selection stays visible while the grid has no focus.
  QPalette gridPalette = DBGrid1->palette();
  for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
    gridPalette.setColor(QPalette::Inactive, role, gridPalette.color(QPalette::Active, role));
  DBGrid1->setPalette(gridPalette);
  DBGrid1->setItemDelegate(new filter::CampusCellDelegate(
      [this](QStyleOptionViewItem& option, int column) { DBGrid1DrawColumnCell(option, column); }, DBGrid1));

  ComboBox1 = place(new QComboBox(this), 12, 302, 157, 21);
  ComboBox1->addItem(QStringLiteral("Base Autorizaciones"));
  ComboBox1->setCurrentIndex(0);

  GroupBox2 = place(new QGroupBox(QStringLiteral("Fechas"), this), 12, 340, 277, 78);
  Label3 = label(GroupBox2, QStringLiteral("Inicia"), 17, 24, 25, 13);
  DateTimePicker1 = place(new filter::DatePicker(GroupBox2), 60, 23, 111, 21);
  Label4 = label(GroupBox2, QStringLiteral("termina"), 17, 57, 36, 13);
  DateTimePicker2 = place(new filter::DatePicker(GroupBox2), 59, 53, 111, 21);
  DateTimePicker1->setFieldName(QStringLiteral("Inicia"));
  DateTimePicker2->setFieldName(QStringLiteral("termina"));
  CheckBox1 = place(new QCheckBox(QStringLiteral("Inscritos"), GroupBox2), 192, 20, 81, 17);
  CheckBox1->setChecked(true);
  CheckBox2 = place(new QCheckBox(QStringLiteral("Acreditados"), GroupBox2), 191, 39, 81, 17);
  CheckBox3 = place(new QCheckBox(QStringLiteral("Atendidos"), GroupBox2), 191, 57, 81, 17);
  // toggled also fires for changes made by the interlock itself.
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
  connect(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2Click(); });
  connect(CheckBox3, &QCheckBox::toggled, this, [this] { CheckBox3Click(); });

  Label5 = label(this, QStringLiteral("Autorizaciones"), 295, 326, 70, 13);
  CheckListBox1 = place(checkList(this, {QStringLiteral("APARTADO"), QStringLiteral("ACTIVO"), QStringLiteral("TERMINADO"),
                                         QStringLiteral("CANCELADO")}),
                        295, 345, 103, 124);
  Label6 = label(this, QStringLiteral("Alumno"), 404, 323, 35, 13);
  CheckListBox2 = place(checkList(this, {QStringLiteral("ACREDITADO"), QStringLiteral("NO ACREDITADO"),
                                         QStringLiteral("BAJA"), QStringLiteral("CURSO")}),
                        404, 345, 109, 124);

  RadioGroup1 = place(new QGroupBox(QStringLiteral("Calcular la edad basada en"), this), 12, 424, 277, 45);
  RadioGroup1Items = new QButtonGroup(RadioGroup1);
  auto* finicio = place(new QRadioButton(QStringLiteral("Finicio"), RadioGroup1), 8, 20, 128, 17);
  auto* ftermino = place(new QRadioButton(QStringLiteral("Ftermino"), RadioGroup1), 142, 20, 128, 17);
  RadioGroup1Items->addButton(finicio, 0);
  RadioGroup1Items->addButton(ftermino, 1);
  finicio->setChecked(true);
  finicio->setObjectName(QStringLiteral("RadioGroup1Finicio"));
  ftermino->setObjectName(QStringLiteral("RadioGroup1Ftermino"));

  Button2 = place(new QPushButton(QStringLiteral("Filtrar"), this), 432, 515, 81, 31);
  Label8 = label(this, QStringLiteral("No liberado"), 0, 550, 54, 13);

  Panel1 = place(new QFrame(this), 0, 566, 522, 14);
  Panel1->setAutoFillBackground(true);
  // Its own roles: left unset, both follow the window's button-face ones and
  // the colours set here would never show.
  Panel1->setBackgroundRole(QPalette::Window);
  QPalette silver = Panel1->palette();
  silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  Panel1->setPalette(silver);
  Label7 = label(Panel1, QStringLiteral("Tabulex — estadísticas de inscripción"), 5, 3, 516, 10);
  Label7->setFont(tahoma(8));
  Label7->setForegroundRole(QPalette::WindowText);
  QPalette grey = Label7->palette();
  grey.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
  Label7->setPalette(grey);

  // Object names follow the fields' names, so tests and styles can find them.
  const QList<QPair<QWidget*, const char*>> names = {
      {Label1, "Label1"}, {Button1, "Button1"}, {Edit1, "Edit1"}, {Label2, "Label2"}, {Edit2, "Edit2"},
      {DBGrid1, "DBGrid1"}, {ComboBox1, "ComboBox1"}, {GroupBox2, "GroupBox2"}, {Label3, "Label3"},
      {DateTimePicker1, "DateTimePicker1"}, {Label4, "Label4"}, {DateTimePicker2, "DateTimePicker2"},
      {CheckBox1, "CheckBox1"}, {CheckBox2, "CheckBox2"}, {CheckBox3, "CheckBox3"}, {Label5, "Label5"},
      {CheckListBox1, "CheckListBox1"}, {Label6, "Label6"}, {CheckListBox2, "CheckListBox2"},
      {RadioGroup1, "RadioGroup1"}, {Button2, "Button2"}, {Label8, "Label8"}, {Panel1, "Panel1"}, {Label7, "Label7"}};
  for (const auto& [widget, name] : names) widget->setObjectName(QLatin1String(name));

  for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Label3, Label4, Label5, Label6, Label8, CheckBox1,
                                                    CheckBox2, CheckBox3, finicio, ftermino})
    fitText(w);

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TFFiltro::buildTabOrder() {
  // Edit1, Button1, DBGrid1, Edit2, ComboBox1, Button2, "Fechas" (its pickers
  // and boxes), the two check lists, the radio group.
  const QList<QWidget*> chain = {Edit1,           Button1,         DBGrid1,   Edit2,     ComboBox1,
                                 Button2,         DateTimePicker1, DateTimePicker2, CheckBox1, CheckBox2,
                                 CheckBox3,       CheckListBox1,   CheckListBox2,   RadioGroup1Items->button(0),
                                 RadioGroup1Items->button(1)};
  for (qsizetype i = 0; i + 1 < chain.size(); ++i) QWidget::setTabOrder(chain[i], chain[i + 1]);
}

void TFFiltro::showEvent(QShowEvent* event) {
  if (!centred_) {
    centred_ = true;
    if (QScreen* s = screen()) placeOnScreen(s->availableGeometry());
  }
  QWidget::showEvent(event);
}

void TFFiltro::placeOnScreen(const QRect& available) {
  // The frame is the window manager's; before the first show its size is
  // not known yet, so a usual title bar is assumed.
  const int frameExtra = frameGeometry().height() - height();
  const int border = std::max(0, (frameGeometry().width() - width()) / 2);
  const int title = frameExtra > border ? frameExtra - border : kAssumedTitleHeight;
  const filter::ScreenFit fit =
      filter::fitOnScreen(available, QSize(kClientWidth, kClientHeight), title, border, kMinClientHeight);
  setFixedSize(kClientWidth, fit.clientHeight);
  // The bottom strip keeps to the bottom edge.
  Panel1->move(0, fit.clientHeight - Panel1->height());
  move(fit.frameTopLeft);
}

bool TFFiltro::eventFilter(QObject* watched, QEvent* event) {
  // The campus grid takes Tab to move between its cells; Ctrl+Tab and
  // Ctrl+Shift+Tab leave it, as for every widget that takes Tab.
  if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier)) {
      const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
      focusNextPrevChild(!back);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TFFiltro::closeEvent(QCloseEvent* event) {
  FormClose();
  QWidget::closeEvent(event);
}

void TFFiltro::FormCreate() {
  DateTimePicker1->setDate(QDate::currentDate());
  DateTimePicker2->setDate(QDate::currentDate());
  G_SQL = new QStringList;
  for (int i = 0; i < 3; ++i) CheckListBox1->item(i)->setCheckState(Qt::Checked);
  for (int i = 0; i < CheckListBox2->count(); ++i) CheckListBox2->item(i)->setCheckState(Qt::Checked);
  Session1->setNetFileDir(startup_.programFolder);
  Session1->setPrivateDir(startup_.programFolder);
  Session1->setActive(true);
  Session1->AddPassword(startup_.password);
}

void TFFiltro::FormClose() {
  delete G_SQL;
  G_SQL = nullptr;
}

void TFFiltro::Button1Click() {
  // The dialog opens in the current source folder.
  const QString chosen = Dialogs::instance().openFileName(this, QPLanteles->DatabaseName());
  if (chosen.isEmpty()) return;
  Edit1->setText(chosen);
  CargarPlanteles(filter::folderOfFile(Edit1->text()));
}

void TFFiltro::CargarPlanteles(const QString& V_DirPlanteles) {
  try {
    if (QPLanteles->isActive()) QPLanteles->Close();
    QPLanteles->setDatabaseName(V_DirPlanteles);
    QPLanteles->setSql(filter::campusQueryLines(Edit2->text()));
    QPLanteles->Open();
    if (DSPlanteles->rowCount() > 0) DBGrid1->setCurrentIndex(DSPlanteles->index(0, 0));
  } catch (const std::exception& e) {
    Dialogs::instance().warning(this, filter::errorClassName(e) + QLatin1Char('\r') +
                                          QStringLiteral(" Ocurrio un error al tratar de abrir planteles en ") +
                                          V_DirPlanteles + QLatin1Char('\r') + QString::fromUtf8(e.what()));
  }
}

void TFFiltro::DBGrid1DrawColumnCell(QStyleOptionViewItem& option, int DataCol) const {
  Q_UNUSED(DataCol);
  if (!(option.state & QStyle::State_Selected)) return;
  // Drawn as an unselected cell over our own background, so the style's
  // highlight does not cover it.
  option.state &= ~QStyle::State_Selected;
  option.backgroundBrush = palette().color(QPalette::ToolTipBase);
  option.font.setBold(true);
  option.palette.setColor(QPalette::Text, Qt::black);
  option.palette.setColor(QPalette::HighlightedText, Qt::black);
}

void TFFiltro::Button2Click() {
  // A date typed but impossible is refused, never replaced by another.
  for (filter::DatePicker* picker : {DateTimePicker1, DateTimePicker2}) {
    if (!picker->acceptTyped()) return;
  }
  if (QPLanteles->isActive())
    FiltroBasico();
  else
    Dialogs::instance().information(this, QStringLiteral("No se definieron origenes"));
}

void TFFiltro::CheckBox1Click() {
  if (!CheckBox1->isChecked()) CheckBox3->setChecked(false);
}

void TFFiltro::CheckBox2Click() {
  if (!CheckBox2->isChecked()) CheckBox3->setChecked(false);
}

void TFFiltro::CheckBox3Click() {
  if (CheckBox3->isChecked()) {
    CheckBox1->setChecked(true);
    CheckBox2->setChecked(true);
  }
}

QStringList TFFiltro::checkedItems(const QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->checkState() == Qt::Checked) items << list->item(i)->text();
  return items;
}

QString TFFiltro::campusKey() const {
  const int row = DBGrid1->currentIndex().row();
  const int field = QPLanteles->isActive() ? QPLanteles->fieldIndex(QStringLiteral("ClaveCorta")) : -1;
  if (row < 0 || row >= QPLanteles->rowCount() || field < 0) return QString();
  return QPLanteles->displayText(row, field);
}

filter::FilterCriteria TFFiltro::criteria() const {
  filter::FilterCriteria c;
  c.desde = DateTimePicker1->date();
  c.hasta = DateTimePicker2->date();
  c.inscritos = CheckBox1->isChecked();
  c.acreditados = CheckBox2->isChecked();
  c.atendidos = CheckBox3->isChecked();
  c.estados = checkedItems(CheckListBox1);
  c.alumnos = checkedItems(CheckListBox2);
  c.edadBase = RadioGroup1Items->checkedId();
  c.plantel = campusKey();
  return c;
}

void TFFiltro::FiltroBasico() {
  const filter::FilterText text = filter::buildFilterText(criteria());
  if (!G_SQL) G_SQL = new QStringList;
  *G_SQL = text.sql;
  abrirResultados(text);
}

void TFFiltro::abrirResultados(const filter::FilterText& text) {
  auto window = std::make_unique<TFBase>(this);
  window->setWindowTitle(text.descripcion);
  window->QAlumnos().setSessionName(kSessionName);
  window->QAlumnos().setDatabaseName(QPLanteles->DatabaseName());
  window->Memo1()->setPlainText(text.sql.join(QLatin1Char('\n')));
  try {
    window->SpeedButton4Click();
  } catch (const std::exception& e) {
    // A failed run is reported and the window goes without being shown.
    reportError(e, this);
    return;
  }
  Dialogs::instance().execModal(window.get());
}

}  // namespace tabulex
