#include "ComponentPrinter.h"

#include <QPrinter>

#include "Dialogs.h"
#include "PrintingError.h"

namespace tabulex {

ComponentPrinter::ComponentPrinter(QWidget* owner)
    : owner_(owner), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

ComponentPrinter::~ComponentPrinter() = default;

GridReportLink& ComponentPrinter::addLink(const QString& name) {
  links_.push_back(std::make_unique<GridReportLink>(name));
  return *links_.back();
}

GridReportLink& ComponentPrinter::link(int index) const {
  if (index < 0 || index >= linkCount()) {
    throw PrintingError("No existe el vínculo de impresión " + std::to_string(index));
  }
  return *links_[index];
}

void ComponentPrinter::setCurrentLinkIndex(int index) {
  link(index);  // validates
  currentLinkIndex_ = index;
}

GridReportLink& ComponentPrinter::CurrentLink() const { return link(currentLinkIndex_); }

void ComponentPrinter::Preview(GridReportLink* AReportLink) {
  GridReportLink& target = AReportLink ? *AReportLink : CurrentLink();
  target.PrinterPage.applyTo(*printer_);
  Dialogs::instance().printPreview(owner_, printer_.get(), [&target](QPrinter* printer) { target.paint(*printer); });
  target.PrinterPage.readFrom(*printer_);
}

void ComponentPrinter::savePdf(const QString& fileName, GridReportLink* AReportLink) const {
  const GridReportLink& target = AReportLink ? *AReportLink : CurrentLink();
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(fileName);
  target.PrinterPage.applyTo(pdf);
  try {
    target.paint(pdf);
  } catch (const PrintingError&) {
    throw PrintingError("No se pudo escribir el archivo PDF " + fileName.toStdString());
  }
}

}  // namespace tabulex
