#include "ComponentPrinter.h"

#include <QPrinter>

#include "Dialogs.h"
#include "PreviewWindow.h"
#include "PrintingError.h"
#include "ReportOutput.h"

namespace tabulex {

ComponentPrinter::ComponentPrinter(QWidget* owner)
    : owner_(owner), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

ComponentPrinter::~ComponentPrinter() = default;

GridReportLink& ComponentPrinter::addLink(const QString& name) {
  auto link = std::make_unique<GridReportLink>(name);
  GridReportLink& added = *link;
  links_.push_back(std::move(link));
  return added;
}

ReportLink& ComponentPrinter::addLink(std::unique_ptr<ReportLink> link) {
  links_.push_back(std::move(link));
  return *links_.back();
}

ReportLink& ComponentPrinter::link(int index) const {
  if (index < 0 || index >= linkCount()) {
    throw PrintingError("No existe el vínculo de impresión " + std::to_string(index));
  }
  return *links_[index];
}

void ComponentPrinter::setCurrentLinkIndex(int index) {
  link(index);  // validates
  currentLinkIndex_ = index;
}

ReportLink& ComponentPrinter::CurrentLink() const { return link(currentLinkIndex_); }

void ComponentPrinter::Preview(ReportLink* AReportLink) {
  ReportLink& target = AReportLink ? *AReportLink : CurrentLink();
  PreviewWindow preview(target, *printer_, owner_);
  Dialogs::instance().showPreview(&preview, printer_.get(),
                                  [&preview](QPrinter* printer) { ReportOutput::print(preview.pages(), *printer); });
}

void ComponentPrinter::savePdf(const QString& fileName, ReportLink* AReportLink) const {
  const ReportLink& target = AReportLink ? *AReportLink : CurrentLink();
  ReportOutput::writePdf(*target.prepare(), fileName, target.documentName());
}

}  // namespace tabulex
