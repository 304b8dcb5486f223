#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

#include "GridContent.h"
#include "PrinterPage.h"
#include "ReportTitle.h"

class QPainter;
class QPrinter;
class QRectF;

namespace tabulex {

// A report link that renders one grid: its page set-up, its title and the
// grid it prints. The grid is given as a source that yields the grid's
// current content, so that the report is rebuilt at every preview and print.
class GridReportLink {
 public:
  using ComponentSource = std::function<GridContent()>;
  // Paints a picture (a chart) into the rectangle it is given.
  using PictureSource = std::function<void(QPainter&, const QRectF&)>;

  explicit GridReportLink(QString name) : name_(std::move(name)) {}

  const QString& name() const { return name_; }

  // The grid printed; empty for none (the report then holds no grid).
  ComponentSource Component;
  tabulex::PrinterPage PrinterPage;
  tabulex::ReportTitle ReportTitle;
  // When set, the report is this picture on one page instead of the grid.
  PictureSource Picture;

  // Rebuilds the report from the grid's current content and paints it on the
  // printer with the printer's own page set-up. Returns the page count.
  int paint(QPrinter& printer, const QDateTime& printedAt = QDateTime::currentDateTime()) const;
  // Takes the grid's current content (empty without a grid).
  GridContent content() const;

 private:
  QString name_;
};

}  // namespace tabulex
