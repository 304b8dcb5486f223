#pragma once
#include <QString>
#include <QWidget>
#include <functional>

#include "ChartModel.h"

class QComboBox;
class QLabel;
class QPainter;
class QRectF;
class QStackedWidget;

namespace tabulex {

class ChartPicture;
class ChartView;
class SummaryTables;

// The "Gráficas" page of the results window: a drop-down of the four charts
// and the chosen one drawn from the summary tables, or a hint until a summary
// run has filled them. Charts are built only when the page is on screen, so a
// summary run pays nothing for them. Copy (Ctrl+C), save and the print hook
// act on the chart shown.
class GraficasPage : public QWidget {
  Q_OBJECT
 public:
  static const QString kHint;  // "Pulse Resumir para ver las gráficas."

  GraficasPage(const SummaryTables* tables, QWidget* parent = nullptr);

  // After a summary run: the charts follow the tables again, titled with
  // the window's caption.
  void refresh(const QString& caption);
  bool hasChart() const { return summarised_; }

  QComboBox* ComboGraficas() const { return combo_; }
  ChartView* chartView() const { return view_; }
  QLabel* hintLabel() const { return hint_; }
  bool showsHint() const;

  ChartKind currentKind() const;
  // The chart chosen, as data and as a picture (built afresh from the tables).
  ChartModel currentModel() const;
  ChartPicture currentPicture() const;

  // What "Imprimir" prints: the table's title word and the caption, and the
  // chart as it is at the moment of printing.
  QString printTitle() const;
  std::function<void(QPainter&, const QRectF&)> printPicture() const;

  // Ctrl+C and "Copiar": the picture to the clipboard.
  void copiar();
  // "Guardar vista": PNG, SVG or PDF, as the save dialog chooses.
  void guardarVista();
  // Called by the page's "Imprimir" (the window prints).
  std::function<void()> onPrint;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void rebuild();
  void showContextMenu(const QPoint& at);

  const SummaryTables* tables_;
  QString caption_;
  bool summarised_ = false;
  bool stale_ = false;
  QComboBox* combo_;
  QStackedWidget* stack_;
  QLabel* hint_;
  ChartView* view_;
};

}  // namespace tabulex
