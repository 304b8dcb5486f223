#include "TFBase.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QFont>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "Dialogs.h"
#include "GraficasPage.h"
#include "GridView.h"
#include "Icons.h"
#include "MemTable.h"
#include "PrintCommand.h"
#include "ReadNotesStrip.h"
#include "Query.h"
#include "SaveCommand.h"
#include "SummaryRun.h"
#include "SummaryTables.h"
#include "WorkSheetEdadEscolaridad.h"

namespace tabulex {

TFBase::TFBase(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FBase"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  QFont f(QStringLiteral("Tahoma"));
  f.setPointSize(8);
  setFont(f);
  resize(904, 547);

  QAlumnos_ = new data::Query(this);
  QAlumnos_->setObjectName(QStringLiteral("QAlumnos"));
  tables_ = std::make_unique<SummaryTables>(this);
  workSheet_ = std::make_unique<WorkSheetEdadEscolaridad>();
  save_ = std::make_unique<SaveCommand>(this);
  print_ = std::make_unique<PrintCommand>(this);

  buildLayout();
  buildMenus();
  FormCreate();
  updateCommands();
}

TFBase::~TFBase() = default;

MemTable* TFBase::TablaAutorizaciones() const { return tables_->TablaAutorizaciones(); }
MemTable* TFBase::TablaServicios() const { return tables_->TablaServicios(); }
MemTable* TFBase::TablaEdadEscolaridad() const { return tables_->TablaEdadEscolaridad(); }
const WorkSheetEdadEscolaridad& TFBase::GridEdadEscolaridad() const { return *workSheet_; }

void TFBase::buildLayout() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // Command strip: the two picture buttons.
  auto* Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(49);
  SpeedButton4_ = new QToolButton(Panel1);
  SpeedButton4_->setObjectName(QStringLiteral("SpeedButton4"));
  SpeedButton4_->setToolTip(QStringLiteral("Filtrar <SQL>"));
  SpeedButton4_->setIcon(Icons::filtrar());
  SpeedButton4_->setIconSize(QSize(32, 32));
  SpeedButton4_->setAutoRaise(true);
  SpeedButton4_->setGeometry(8, 4, 41, 41);
  SpeedButton3_ = new QToolButton(Panel1);
  SpeedButton3_->setObjectName(QStringLiteral("SpeedButton3"));
  SpeedButton3_->setToolTip(QStringLiteral("Resumir"));
  SpeedButton3_->setIcon(Icons::resumir());
  SpeedButton3_->setIconSize(QSize(32, 32));
  SpeedButton3_->setAutoRaise(true);
  SpeedButton3_->setGeometry(52, 4, 41, 41);
  connect(SpeedButton4_, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
  connect(SpeedButton3_, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
  layout->addWidget(Panel1);

  // Tool bar: copy, save (drop-down), print.
  auto* ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setFixedHeight(29);
  ToolBar1->setIconSize(QSize(16, 16));
  ToolButton1_ = new QToolButton(ToolBar1);
  ToolButton1_->setObjectName(QStringLiteral("ToolButton1"));
  ToolButton1_->setIcon(Icons::copiar());
  ToolButton2_ = new QToolButton(ToolBar1);
  ToolButton2_->setObjectName(QStringLiteral("ToolButton2"));
  ToolButton2_->setIcon(Icons::guardar());
  ToolButton2_->setPopupMode(QToolButton::InstantPopup);
  ToolButton3_ = new QToolButton(ToolBar1);
  ToolButton3_->setObjectName(QStringLiteral("ToolButton3"));
  ToolButton3_->setIcon(Icons::imprimir());
  for (QToolButton* b : {ToolButton1_, ToolButton2_, ToolButton3_}) {
    b->setAutoRaise(true);
    ToolBar1->addWidget(b);
  }
  connect(ToolButton1_, &QToolButton::clicked, this, [this] { ToolButton1Click(); });
  connect(ToolButton3_, &QToolButton::clicked, this, [this] { Imprimir1Click(); });
  layout->addWidget(ToolBar1);
  layout->addWidget(new ReadNotesStrip(this));  // the reader's notes on the query's tables

  // Pages, by position; the page at position 3 never shows its tab.
  PageControl1_ = new QTabWidget(this);
  PageControl1_->setObjectName(QStringLiteral("PageControl1"));
  const QString captions[6] = {QStringLiteral("Alumnos"), QStringLiteral("Autorizaciones"), QStringLiteral("Servicios"),
                               QString(), QStringLiteral("Edad y Escolaridad"), QStringLiteral("Codigo")};
  const char* names[6] = {"cxGrid1DBTableView1", "cxGridDBTableView1", "cxGridDBTableView2", "",
                          "cxGridDBTableView4", ""};
  for (int pos = 0; pos < 6; ++pos) {
    QWidget* page = nullptr;
    if (pos == PgCodigo) {
      Memo1_ = new QPlainTextEdit;
      Memo1_->setObjectName(QStringLiteral("Memo1"));
      Memo1_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
      Memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      Memo1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      // The memo keeps the window's Tahoma 8.
      page = Memo1_;
    } else if (pos == PgOculta) {
      page = new QWidget;
    } else {
      views_[pos] = new GridView;
      views_[pos]->setObjectName(QString::fromLatin1(names[pos]));
      page = views_[pos];
    }
    PageControl1_->addTab(page, captions[pos]);
  }
  // Summary views: one column per table field, with the widths of the design.
  views_[PgAutorizaciones]->setDataset(TablaAutorizaciones());
  views_[PgServicios]->setDataset(TablaServicios());
  views_[PgEdadEscolaridad]->setDataset(TablaEdadEscolaridad());
  for (int pos : {PgAutorizaciones, PgServicios, PgEdadEscolaridad}) views_[pos]->addColumnsForAllFields();
  views_[PgAutorizaciones]->setColumnWidth(QStringLiteral("Curso"), 265);
  views_[PgAutorizaciones]->setColumnWidth(QStringLiteral("Especialidad"), 213);
  views_[PgAutorizaciones]->setColumnWidth(QStringLiteral("Area"), 178);
  views_[PgAutorizaciones]->setColumnWidth(QStringLiteral("ClaveCorta"), 69);
  views_[PgAutorizaciones]->setColumnWidth(QStringLiteral("TipoServicio"), 69);
  views_[PgServicios]->setColumnWidth(QStringLiteral("Curso"), 259);
  views_[PgServicios]->setColumnWidth(QStringLiteral("Area"), 172);
  views_[PgServicios]->setColumnWidth(QStringLiteral("Especialidad"), 212);
  views_[PgAlumnos]->setDataset(QAlumnos_);
  // The charts after "Codigo", so that no page before it moves.
  Graficas_ = new GraficasPage(tables_.get());
  Graficas_->onPrint = [this] { Imprimir1Click(); };
  PageControl1_->addTab(Graficas_, QStringLiteral("Gráficas"));
  connect(PageControl1_, &QTabWidget::currentChanged, this, [this] { updateCommands(); });
  // Ctrl+PgDn / Ctrl+PgUp walk the shown pages, as in other tabbed windows.
  for (const auto& [keys, step] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                   std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}}) {
    auto* shortcut = new QShortcut(keys, this);
    const int by = step;
    connect(shortcut, &QShortcut::activated, this, [this, by] { stepPage(by); });
  }
  layout->addWidget(PageControl1_, 1);

  ProgressBar1_ = new QProgressBar(this);
  ProgressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1_->setFixedHeight(17);
  ProgressBar1_->setVisible(false);
  layout->addWidget(ProgressBar1_);
}

void TFBase::buildMenus() {
  PopGrid_ = new QMenu(this);
  PopGrid_->setObjectName(QStringLiteral("PopGrid"));
  copiarAction_ = PopGrid_->addAction(QStringLiteral("Copiar"), this, [this] { Copiar1Click(); });
  QMenu* guardar = PopGrid_->addMenu(QStringLiteral("Guardar"));
  guardarMenuAction_ = guardar->menuAction();
  guardar->addAction(QStringLiteral("Guardar vista"), this, [this] { Guardarvista1Click(); });
  guardar->addAction(QStringLiteral("Guardar selección"), this, [this] { GuardarSeleccin1Click(); });
  imprimirAction_ = PopGrid_->addAction(QStringLiteral("Imprimir"), this, [this] { Imprimir1Click(); });

  PopupMenu_guardar_ = new QMenu(this);
  PopupMenu_guardar_->setObjectName(QStringLiteral("PopupMenu_guardar"));
  PopupMenu_guardar_->addAction(QStringLiteral("Guardar vista"), this, [this] { Guardarvista1Click(); });
  PopupMenu_guardar_->addAction(QStringLiteral("Guardar Selección"), this, [this] { GuardarSeleccin1Click(); });
  ToolButton2_->setMenu(PopupMenu_guardar_);

  for (GridView* v : views_)
    if (v) v->setPopupMenu(PopGrid_);
}

void TFBase::FormCreate() { PageControl1_->setTabVisible(PgOculta, false); }

int TFBase::pagePosition() const { return PageControl1_->currentIndex(); }

GridView* TFBase::viewAt(int position) const {
  return position >= 0 && position < 6 ? views_[position] : nullptr;
}

// Output commands have nothing to act on on the "Codigo" page, and nothing
// may start while a summary run is going on.
void TFBase::updateCommands() {
  const bool onGrid = viewAt(pagePosition()) != nullptr || (pagePosition() == PgGraficas && Graficas_->hasChart());
  const bool output = onGrid && !running_;
  for (QToolButton* b : {ToolButton1_, ToolButton2_, ToolButton3_}) b->setEnabled(output);
  copiarAction_->setEnabled(output);
  guardarMenuAction_->setEnabled(output);
  imprimirAction_->setEnabled(output);
  SpeedButton4_->setEnabled(!running_);
  SpeedButton3_->setEnabled(!running_);
}

void TFBase::SpeedButton4Click() { AbrirQuery(); }

void TFBase::AbrirQuery() {
  if (running_) return;
  QAlumnos_->setSql(QStringList());
  QAlumnos_->setSql(Memo1_->toPlainText().split(QLatin1Char('\n')));
  auto* notes = findChild<ReadNotesStrip*>();
  notes->setNotes({});
  QAlumnos_->Open();
  notes->showNotesOf(*QAlumnos_);
  GridView* view = cxGrid1DBTableView1();
  view->clearColumns();
  view->addColumnsForAllFields();
}

void TFBase::SpeedButton3Click() { Resumir(); }

namespace {

// The window's side of a summary run: the "Alumnos" view detached while the
// query is walked, the progress bar, pending events once per authorization,
// and the plain message boxes.
class WindowObserver : public SummaryRun::Observer {
 public:
  explicit WindowObserver(TFBase* window) : w_(window) {}
  void runStarted() override {
    w_->PageControl1()->setCurrentIndex(TFBase::PgAlumnos);
    w_->cxGrid1DBTableView1()->setDataset(nullptr);
  }
  void progressStarted(int maximum) override {
    w_->ProgressBar1()->setMaximum(maximum);
    w_->ProgressBar1()->setValue(0);
    w_->ProgressBar1()->setVisible(true);
  }
  void progressChanged(int position) override { w_->ProgressBar1()->setValue(position); }
  void processEvents() override { QCoreApplication::processEvents(); }
  void runEnded() override {
    w_->ProgressBar1()->setVisible(false);
    w_->cxGrid1DBTableView1()->setDataset(&w_->QAlumnos());
  }
  void information(const QString& text) override { Dialogs::instance().information(w_, text); }

 private:
  TFBase* w_;
};

}  // namespace

void TFBase::Resumir() {
  if (running_) return;
  WindowObserver observer(this);
  running_ = true;
  updateCommands();
  // Commands come back however the run ends.
  struct Restore {
    TFBase* w;
    ~Restore() {
      w->Graficas_->refresh(w->windowTitle());
      w->running_ = false;
      w->updateCommands();
    }
  } restore{this};
  SummaryRun(*tables_, *workSheet_).Resumir(*QAlumnos_, &observer);
}

void TFBase::copiar() {
  if (pagePosition() == PgGraficas) return Graficas_->copiar();
  if (GridView* view = viewAt(pagePosition())) view->CopyToClipboard(false);
}

void TFBase::GuardarRegistrosDxDbGrid(const QString& V_archivo, bool V_todos) {
  if (pagePosition() == PgGraficas) return Graficas_->guardarVista();
  SaveCommand::ActiveGrid grid;
  grid.shownRows = activeGridContent();
  if (GridView* view = viewAt(pagePosition())) grid.selectedRows = [view] { return view->selectionContent(); };
  save_->GuardarRegistrosDxDbGrid(V_archivo, V_todos, grid);
}

// The active page's grid as the report link reads it: its content at the
// moment of each preview and print. None on the "Codigo" page.
std::function<GridContent()> TFBase::activeGridContent() const {
  GridView* view = viewAt(pagePosition());
  if (!view) return {};
  return [view] { return view->content(); };
}

void TFBase::Imprimir1Click() {
  if (pagePosition() == PgGraficas) return print_->ImprimirImagenClick(Graficas_->printTitle(), Graficas_->printPicture());
  print_->Imprimir1Click(pagePosition(), activeGridContent(), windowTitle());
}

void TFBase::imprimirGrid(TOrientacion v_Orientacion, TTamHoja V_Tam) {
  if (pagePosition() == PgGraficas) return print_->imprimirImagen(v_Orientacion, V_Tam, Graficas_->printTitle(), Graficas_->printPicture());
  print_->imprimirGrid(v_Orientacion, V_Tam, pagePosition(), activeGridContent(), windowTitle());
}

void TFBase::Guardarvista1Click() { GuardarRegistrosDxDbGrid(QStringLiteral("todo.xls"), true); }

void TFBase::GuardarSeleccin1Click() { GuardarRegistrosDxDbGrid(QStringLiteral("sele.xls"), false); }

void TFBase::closeEvent(QCloseEvent* event) {
  if (running_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TFBase::stepPage(int by) {
  const int n = PageControl1_->count();
  for (int i = 1; i < n; ++i) {
    const int candidate = ((pagePosition() + by * i) % n + n) % n;
    if (PageControl1_->isTabVisible(candidate)) {
      PageControl1_->setCurrentIndex(candidate);
      return;
    }
  }
}

// Esc never closes the window: the summaries and an edited "Codigo" text
// would be gone without a question. An open drop-down or editor takes its
// own Esc before it gets here; closing by the frame stays as it was.
void TFBase::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFBase::reject() {
  if (!running_) QDialog::reject();
}

}  // namespace tabulex
