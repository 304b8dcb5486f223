#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "GridContent.h"
#include "PrintTypes.h"

class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QTabWidget;
class QToolButton;
class QAction;

namespace tabulex {

class GraficasPage;
class GridView;
class MemTable;
class SaveCommand;
class PrintCommand;
class SummaryTables;
class WorkSheetEdadEscolaridad;
namespace data {
class Query;
}

// The results window: the student-course records of one query, the three
// summaries built from them, and the SQL text that produced them. Created per
// "Filtrar" by the filter window, shown modally, destroyed when closed.
class TFBase : public QDialog {
  Q_OBJECT
 public:
  // Page positions of PageControl1, the hidden page included.
  enum PagePosition { PgAlumnos = 0, PgAutorizaciones = 1, PgServicios = 2, PgOculta = 3, PgEdadEscolaridad = 4, PgCodigo = 5,
                      PgGraficas = 6 };

  explicit TFBase(QWidget* owner);
  ~TFBase() override;

  data::Query& QAlumnos() const { return *QAlumnos_; }
  QPlainTextEdit* Memo1() const { return Memo1_; }
  QTabWidget* PageControl1() const { return PageControl1_; }
  QProgressBar* ProgressBar1() const { return ProgressBar1_; }
  QToolButton* SpeedButton4() const { return SpeedButton4_; }
  QToolButton* SpeedButton3() const { return SpeedButton3_; }
  QToolButton* ToolButton1() const { return ToolButton1_; }
  QToolButton* ToolButton2() const { return ToolButton2_; }
  QToolButton* ToolButton3() const { return ToolButton3_; }
  QMenu* PopGrid() const { return PopGrid_; }
  QMenu* PopupMenu_guardar() const { return PopupMenu_guardar_; }
  GridView* cxGrid1DBTableView1() const { return views_[PgAlumnos]; }
  GridView* cxGridDBTableView1() const { return views_[PgAutorizaciones]; }
  GridView* cxGridDBTableView2() const { return views_[PgServicios]; }
  GridView* cxGridDBTableView4() const { return views_[PgEdadEscolaridad]; }
  MemTable* TablaAutorizaciones() const;
  MemTable* TablaServicios() const;
  MemTable* TablaEdadEscolaridad() const;
  const WorkSheetEdadEscolaridad& GridEdadEscolaridad() const;
  GraficasPage* Graficas() const { return Graficas_; }

  // The grid of a page position; nullptr for the hidden page and "Codigo".
  GridView* viewAt(int pagePosition) const;
  int pagePosition() const;
  bool isSummaryRunning() const { return running_; }

  // Working methods and handlers.
  void FormCreate();
  void AbrirQuery();
  void SpeedButton4Click();
  void SpeedButton3Click();
  void Resumir();
  void copiar();
  void Copiar1Click() { copiar(); }
  void ToolButton1Click() { copiar(); }
  void GuardarRegistrosDxDbGrid(const QString& V_archivo, bool V_todos);
  void Guardarvista1Click();
  void GuardarSeleccin1Click();
  void Imprimir1Click();
  void imprimirGrid(TOrientacion v_Orientacion, TTamHoja V_Tam);

  PrintCommand& printCommand() const { return *print_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  void buildLayout();
  void buildMenus();
  void updateCommands();
  void stepPage(int by);  // to the next shown page forwards (1) or backwards (-1)
  std::function<GridContent()> activeGridContent() const;

  data::Query* QAlumnos_ = nullptr;
  QPlainTextEdit* Memo1_ = nullptr;
  QTabWidget* PageControl1_ = nullptr;
  QProgressBar* ProgressBar1_ = nullptr;
  QToolButton* SpeedButton4_ = nullptr;
  QToolButton* SpeedButton3_ = nullptr;
  QToolButton* ToolButton1_ = nullptr;
  QToolButton* ToolButton2_ = nullptr;
  QToolButton* ToolButton3_ = nullptr;
  QMenu* PopGrid_ = nullptr;
  QMenu* PopupMenu_guardar_ = nullptr;
  QAction* copiarAction_ = nullptr;
  QAction* guardarMenuAction_ = nullptr;
  QAction* imprimirAction_ = nullptr;
  GridView* views_[6] = {};
  std::unique_ptr<SummaryTables> tables_;
  std::unique_ptr<WorkSheetEdadEscolaridad> workSheet_;
  std::unique_ptr<SaveCommand> save_;
  std::unique_ptr<PrintCommand> print_;
  bool running_ = false;
  GraficasPage* Graficas_ = nullptr;
};

}  // namespace tabulex
