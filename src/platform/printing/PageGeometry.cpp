#include "PageGeometry.h"

#include "PrinterPage.h"
#include "PrintingError.h"

namespace tabulex {

PageGeometry PageGeometry::of(const PrinterPage& page) {
  PageGeometry g;
  g.paperSize = page.paperSize();
  g.orientation = page.Orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  const QSizeF portrait = g.paperSize.size(QPageSize::Inch) * kDotsPerInch;
  g.paper = g.orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
  const double left = fromThousandths(page.Margins.Left);
  const double top = fromThousandths(page.Margins.Top);
  const double right = fromThousandths(page.Margins.Right);
  const double bottom = fromThousandths(page.Margins.Bottom);
  g.content = QRectF(left, top, g.paper.width() - left - right, g.paper.height() - top - bottom);
  if (left < 0 || top < 0 || right < 0 || bottom < 0 || g.content.width() < 1 || g.content.height() < 1) {
    throw PrintingError("Los márgenes no dejan espacio para imprimir en el papel " + g.paperSize.name().toStdString());
  }
  g.headerTop = fromThousandths(page.Header);
  g.footerBottom = g.paper.height() - fromThousandths(page.Footer);
  return g;
}

}  // namespace tabulex
