#pragma once
#include <QDateTime>
#include <QString>
#include <memory>

#include "PrinterPage.h"
#include "ReportPages.h"
#include "ReportTitle.h"

namespace tabulex {

struct PageGeometry;

// A report link: a page set-up and a title around some content that breaks
// into pages. Grids are one kind of content (GridReportLink); anything that
// can lay itself out on pages can be another. Every sheet gets the page
// background and the page header and footer texts of the set-up.
class ReportLink {
 public:
  explicit ReportLink(QString name) : name_(std::move(name)) {}
  virtual ~ReportLink() = default;
  ReportLink(const ReportLink&) = delete;
  ReportLink& operator=(const ReportLink&) = delete;

  const QString& name() const { return name_; }

  tabulex::PrinterPage PrinterPage;
  tabulex::ReportTitle ReportTitle;

  // The report as it is now, laid out for `page` (the link's own set-up by
  // default). Throws PrintingError when the set-up cannot hold it.
  std::unique_ptr<ReportPages> prepare(const tabulex::PrinterPage& page,
                                       const QDateTime& printedAt = QDateTime::currentDateTime()) const;
  std::unique_ptr<ReportPages> prepare(const QDateTime& printedAt = QDateTime::currentDateTime()) const {
    return prepare(PrinterPage, printedAt);
  }

  // The name proposed for a file of the report: the title, or the link's name.
  QString documentName() const;

 protected:
  // What goes inside the margins of each sheet, laid out on `geometry`.
  virtual std::unique_ptr<ReportPages> prepareBody(const tabulex::PrinterPage& page,
                                                   const PageGeometry& geometry) const = 0;

 private:
  QString name_;
};

}  // namespace tabulex
