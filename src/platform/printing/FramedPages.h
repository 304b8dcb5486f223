#pragma once
#include <QDateTime>
#include <QImage>
#include <memory>

#include "PrinterPage.h"
#include "ReportPages.h"

namespace tabulex {

// The sheets of a report: the page background (colour, picture or watermark)
// under the body's pages, and the page header and footer texts over them.
class FramedPages : public ReportPages {
 public:
  FramedPages(std::unique_ptr<ReportPages> body, const PrinterPage& page, const QDateTime& printedAt);

  const PageGeometry& geometry() const override { return body_->geometry(); }
  int pageCount() const override { return body_->pageCount(); }
  int pagesWide() const override { return body_->pagesWide(); }
  void paintPage(QPainter& painter, int index) const override;

 private:
  void paintBackground(QPainter& painter) const;
  void paintTitles(QPainter& painter, int index) const;

  std::unique_ptr<ReportPages> body_;
  PrinterPage page_;
  QDateTime printedAt_;
  QImage picture_;
};

}  // namespace tabulex
