#include "PrinterPage.h"

#include <cmath>

#include "PrintingError.h"

namespace tabulex {

QPageSize PrinterPage::paperSize() const {
  const QPageSize::PageSizeId id = QPageSize::id(DMPaper);
  if (id == QPageSize::Custom) {
    throw PrintingError("Código de papel desconocido: " + std::to_string(DMPaper));
  }
  return QPageSize(id);
}

QSize PrinterPage::PageSize() const {
  const QSizeF mm = paperSize().size(QPageSize::Millimeter);
  return QSize(static_cast<int>(std::lround(mm.width() * 1000.0)), static_cast<int>(std::lround(mm.height() * 1000.0)));
}

}  // namespace tabulex
