#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "ComponentPrinter.h"
#include "GridContent.h"
#include "PrintTypes.h"

class QWidget;

namespace tabulex {

// The print command of a results window: the window's report printer
// dxPrinter1 with its one grid report link, the print options dialog and the
// print itself. The window passes its active page position, a source of the
// content of that page's grid and its caption.
class PrintCommand {
 public:
  using GridSource = std::function<GridContent()>;

  explicit PrintCommand(QWidget* window);

  // Asks for orientation and paper in a fresh print options dialog and, when
  // it is accepted, prints.
  void Imprimir1Click(int pagePosition, const GridSource& grid, const QString& caption);
  // Binds the page's grid and title to the link, sets orientation, margins and
  // paper, and opens the preview. On a page without a grid the title is
  // emptied and the link keeps the grid of the previous print.
  void imprimirGrid(TOrientacion v_Orientacion, TTamHoja V_Tam, int pagePosition, const GridSource& grid,
                    const QString& caption);

  // A picture (a chart) printed on one page with `title` as its report title,
  // through the same options dialog, page set-up and preview as a grid.
  using PictureSource = GridReportLink::PictureSource;
  void ImprimirImagenClick(const QString& title, const PictureSource& picture);
  void imprimirImagen(TOrientacion v_Orientacion, TTamHoja V_Tam, const QString& title, const PictureSource& picture);

  // Title word of the page at `pagePosition`, with its trailing blank; none
  // for the pages without a printable grid.
  static std::optional<QString> titleWord(int pagePosition);

  ComponentPrinter& dxPrinter1() { return dxPrinter1_; }
  GridReportLink& dxPrinter1Link1() { return dxPrinter1Link1_; }

 private:
  bool askOptions(TOrientacion& orientation, TTamHoja& paper) const;
  void preview(TOrientacion v_Orientacion, TTamHoja V_Tam, const QString& title);

  QWidget* window_;
  ComponentPrinter dxPrinter1_;
  GridReportLink& dxPrinter1Link1_;
};

}  // namespace tabulex
