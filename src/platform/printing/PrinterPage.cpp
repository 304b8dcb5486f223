#include "PrinterPage.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "PrintingError.h"

namespace tabulex {

namespace {

QPageSize paperSize(int dmPaper) {
  const QPageSize::PageSizeId id = QPageSize::id(dmPaper);
  if (id == QPageSize::Custom) {
    throw PrintingError("Código de papel desconocido: " + std::to_string(dmPaper));
  }
  return QPageSize(id);
}

int thousandths(double millimetres) { return static_cast<int>(std::lround(millimetres * 1000.0)); }

QMarginsF millimetres(const PrinterPage::MarginSet& m) {
  return QMarginsF(m.Left / 1000.0, m.Top / 1000.0, m.Right / 1000.0, m.Bottom / 1000.0);
}

QMarginsF atLeast(const QMarginsF& wanted, const QMarginsF& minimum) {
  return QMarginsF(std::max(wanted.left(), minimum.left()), std::max(wanted.top(), minimum.top()),
                   std::max(wanted.right(), minimum.right()), std::max(wanted.bottom(), minimum.bottom()));
}

}  // namespace

QSize PrinterPage::PageSize() const {
  const QSizeF mm = paperSize(DMPaper).size(QPageSize::Millimeter);
  return QSize(thousandths(mm.width()), thousandths(mm.height()));
}

void PrinterPage::applyTo(QPrinter& printer) const {
  const QPageSize size = paperSize(DMPaper);
  printer.setFullPage(false);
  if (!printer.setPageSize(size)) {
    throw PrintingError("La impresora no admite el papel " + size.name().toStdString());
  }
  printer.setPageOrientation(Orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  // setPageMargins refuses margins outside the printable area without a word:
  // widen them to the printer's minimum and check again.
  const QMarginsF wanted = millimetres(Margins);
  if (!printer.setPageMargins(wanted, QPageLayout::Millimeter)) {
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF widened = atLeast(wanted, layout.minimumMargins());
    if (!printer.setPageMargins(widened, QPageLayout::Millimeter)) {
      throw PrintingError("La impresora no admite los márgenes de la página");
    }
  }
  // Qt checks each margin alone: margins that together cover the sheet pass.
  if (printer.pageLayout().paintRect(QPageLayout::Millimeter).isEmpty()) {
    throw PrintingError("Los márgenes no dejan espacio para imprimir en el papel " + size.name().toStdString());
  }
  printer.setColorMode(GrayShading ? QPrinter::GrayScale : QPrinter::Color);
}

void PrinterPage::readFrom(const QPrinter& printer) {
  QPageLayout layout = printer.pageLayout();
  layout.setUnits(QPageLayout::Millimeter);
  const int code = layout.pageSize().windowsId();
  // A size without a paper code (a custom one) keeps the code we had.
  if (code > 0 && QPageSize::id(code) != QPageSize::Custom) DMPaper = code;
  Orientation = layout.orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
  const QMarginsF m = layout.margins();
  Margins = {thousandths(m.left()), thousandths(m.top()), thousandths(m.right()), thousandths(m.bottom())};
  GrayShading = printer.colorMode() == QPrinter::GrayScale;
}

}  // namespace tabulex
