#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "GridReportLink.h"

class QPrinter;
class QWidget;

namespace tabulex {

// The report printer of a window: its report links, the printer they print on
// (kept between prints, so what the user sets in the preview stays) and the
// modal preview.
class ComponentPrinter {
 public:
  explicit ComponentPrinter(QWidget* owner = nullptr);
  ~ComponentPrinter();
  ComponentPrinter(const ComponentPrinter&) = delete;
  ComponentPrinter& operator=(const ComponentPrinter&) = delete;

  GridReportLink& addLink(const QString& name);
  int linkCount() const { return static_cast<int>(links_.size()); }
  GridReportLink& link(int index) const;

  int CurrentLinkIndex() const { return currentLinkIndex_; }
  void setCurrentLinkIndex(int index);
  // The link at CurrentLinkIndex; throws PrintingError without links.
  GridReportLink& CurrentLink() const;

  // Puts the link's page set-up on the printer, shows the modal preview of the
  // rebuilt report (the current link when none is given) and, once it is
  // closed, keeps what the user changed in its page set-up.
  void Preview(GridReportLink* AReportLink = nullptr);
  // Writes the report of the link (the current one when none is given) to a
  // PDF file with the link's page set-up.
  void savePdf(const QString& fileName, GridReportLink* AReportLink = nullptr) const;

  QPrinter& printer() const { return *printer_; }

 private:
  QWidget* owner_;
  std::unique_ptr<QPrinter> printer_;
  std::vector<std::unique_ptr<GridReportLink>> links_;
  int currentLinkIndex_ = 0;
};

}  // namespace tabulex
