#include "ReportLink.h"

#include "FramedPages.h"
#include "PageGeometry.h"

namespace tabulex {

std::unique_ptr<ReportPages> ReportLink::prepare(const tabulex::PrinterPage& page, const QDateTime& printedAt) const {
  const PageGeometry geometry = PageGeometry::of(page);
  return std::make_unique<FramedPages>(prepareBody(page, geometry), page, printedAt);
}

QString ReportLink::documentName() const {
  const QString title = ReportTitle.Text.trimmed();
  return title.isEmpty() ? name_ : title;
}

}  // namespace tabulex
