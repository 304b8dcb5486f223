#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "GridReportLink.h"

class QPrinter;
class QWidget;

namespace tabulex {

// The report printer of a window: its report links, the printer they print on
// (kept between prints, so the printer the user chose stays) and the modal
// preview.
class ComponentPrinter {
 public:
  explicit ComponentPrinter(QWidget* owner = nullptr);
  ~ComponentPrinter();
  ComponentPrinter(const ComponentPrinter&) = delete;
  ComponentPrinter& operator=(const ComponentPrinter&) = delete;

  GridReportLink& addLink(const QString& name);
  // Any other kind of content (a chart, ...): the printer owns the link.
  ReportLink& addLink(std::unique_ptr<ReportLink> link);
  int linkCount() const { return static_cast<int>(links_.size()); }
  ReportLink& link(int index) const;

  int CurrentLinkIndex() const { return currentLinkIndex_; }
  void setCurrentLinkIndex(int index);
  // The link at CurrentLinkIndex; throws PrintingError without links.
  ReportLink& CurrentLink() const;

  // Shows the modal preview of the link's report (the current link when none
  // is given), rebuilt from its content; what the user changes in the preview
  // (page set-up, design, background) stays on the link.
  void Preview(ReportLink* AReportLink = nullptr);
  // Writes the report of the link (the current one when none is given) to a
  // PDF file with the link's page set-up. Throws FileCreationError naming the
  // path and the reason.
  void savePdf(const QString& fileName, ReportLink* AReportLink = nullptr) const;

  QPrinter& printer() const { return *printer_; }

 private:
  QWidget* owner_;
  std::unique_ptr<QPrinter> printer_;
  std::vector<std::unique_ptr<ReportLink>> links_;
  int currentLinkIndex_ = 0;
};

}  // namespace tabulex
