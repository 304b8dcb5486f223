#include "ReportOutput.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <cerrno>

#include "AtomicFile.h"
#include "FileCreationError.h"
#include "PageGeometry.h"
#include "PrintingError.h"
#include "ReportPages.h"

namespace tabulex {

namespace {

QPageLayout sheetLayout(const PageGeometry& g) {
  // The whole sheet is the paint area: the report places its own margins.
  return QPageLayout(g.paperSize, g.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace

bool ReportOutput::paint(const ReportPages& pages, QPagedPaintDevice& device, int resolution, int first, int last,
                         const Progress& progress, bool* started) {
  QPainter painter;
  if (!painter.begin(&device)) return *started = false;
  *started = true;
  const double scale = resolution / PageGeometry::kDotsPerInch;
  const int total = last - first + 1;
  for (int page = first; page <= last; ++page) {
    if (page > first && !device.newPage()) throw PrintingError("No se pudo comenzar una página nueva");
    painter.save();
    painter.scale(scale, scale);
    pages.paintPage(painter, page);
    painter.restore();
    if (progress && !progress(page - first + 1, total)) {
      painter.end();
      return false;
    }
  }
  painter.end();
  return true;
}

bool ReportOutput::writePdf(const ReportPages& pages, const QString& path, const QString& title,
                            const Progress& progress) {
  AtomicFile target(path);
  QFile file;
  if (!file.open(target.descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
    throw FileCreationError(path, file.errorString());
  }
  bool finished = false;
  {
    QPdfWriter pdf(&file);
    pdf.setCreator(QStringLiteral("Tabulex"));
    pdf.setTitle(title);
    pdf.setResolution(static_cast<int>(PageGeometry::kDotsPerInch));
    if (!pdf.setPageLayout(sheetLayout(pages.geometry()))) {
      throw FileCreationError(path, QStringLiteral("el papel no es válido para PDF"));
    }
    bool started = false;
    finished = paint(pages, pdf, pdf.resolution(), 0, pages.pageCount() - 1, progress, &started);
    if (!started) throw FileCreationError(path, QStringLiteral("no se pudo iniciar el documento PDF"));
  }
  if (!finished) return false;  // the temporary file goes with `target`
  if (!file.flush() || file.error() != QFileDevice::NoError) throw FileCreationError(path, file.errorString());
  file.close();
  target.commit();
  return true;
}

bool ReportOutput::print(const ReportPages& pages, QPrinter& printer, const Progress& progress) {
  printer.setFullPage(true);
  // At the report's own resolution, where the driver allows it, anything sized
  // in points (a chart's texts) prints as in the preview.
  printer.setResolution(static_cast<int>(PageGeometry::kDotsPerInch));
  if (!printer.setPageLayout(sheetLayout(pages.geometry()))) {
    throw PrintingError("La impresora no admite el papel " + pages.geometry().paperSize.name().toStdString());
  }
  int first = 0, last = pages.pageCount() - 1;
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = std::clamp(printer.fromPage() - 1, 0, last);
    last = std::clamp(printer.toPage() > 0 ? printer.toPage() - 1 : last, first, last);
  }
  bool started = false;
  const bool finished = paint(pages, printer, printer.resolution(), first, last, progress, &started);
  if (!started) throw PrintingError("No se pudo iniciar la impresión en " + printer.printerName().toStdString());
  if (!finished) printer.abort();
  return finished;
}

}  // namespace tabulex
