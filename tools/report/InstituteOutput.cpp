#include "InstituteOutput.h"

#include <stdexcept>

#include "FileBatch.h"
#include "InstituteTopAutorizaciones.h"
#include "MemTable.h"
#include "ReportCharts.h"
#include "ReportFiles.h"
#include "ReportGrids.h"
#include "ReportOutput.h"
#include "ReportRunner.h"
#include "XlsxWorkbook.h"

namespace tabulex::report {

InstituteOutput::InstituteOutput(const ReportOutput& output, const QString& title) : output_(output), title_(title) {
  if (!output.isWorkbook()) return;
  totals_.setAutorizacionesSink([this](const MemTable& rows) { appendAutorizaciones(rows); });
}

InstituteOutput::~InstituteOutput() = default;

void InstituteOutput::setGraficas(bool on) {
  graficas_ = on;
  if (on && output_.isWorkbook()) top_ = std::make_unique<InstituteTopAutorizaciones>();
}

void InstituteOutput::appendAutorizaciones(const MemTable& rows) {
  if (!error_.isEmpty()) return;
  try {
    if (!book_) {
      output_.prepareFolder();
      book_ = std::make_unique<XlsxWorkbook>(output_.workbookPath(ReportRunner::instituteName()));
      book_->beginSheet(QStringLiteral("Autorizaciones"),
                        datasetGrid(*totals_.tables().TablaAutorizaciones(), autorizacionesWidths()),
                        reportExportOptions(output_.tipo(), title_));
    }
    if (top_) top_->add(rows);
    book_->appendRows(datasetGrid(rows, autorizacionesWidths()));
  } catch (const std::exception& e) {
    error_ = QString::fromUtf8(e.what());
    book_.reset();  // its temporary file goes with it
  }
}

void InstituteOutput::write() {
  if (totals_.campusCount() == 0) return;
  if (!error_.isEmpty()) throw std::runtime_error(error_.toStdString());
  if (!output_.isWorkbook()) {
    FileBatch instituteFiles;
    writeReportFiles(output_, ReportRunner::instituteName(), summaryGrids(totals_.tables()), title_);
    if (graficas_)
      ReportCharts::writePictures(output_, ReportRunner::instituteName(), ChartWorkbook::models(totals_.tables()), title_);
    instituteFiles.commit();
    return;
  }
  const ExportOptions options = reportExportOptions(output_.tipo(), title_);
  book_->endSheet();
  for (const NamedGrid& grid : summaryGrids(totals_.tables())) {
    if (grid.name != QLatin1String("Autorizaciones")) book_->addSheet(grid.name, grid.content, options);
  }
  ChartWorkbook::AutorizacionesTop top;
  if (top_) top = top_->top();
  if (graficas_) ReportCharts::addChartSheet(*book_, totals_.tables(), top);
  book_->commit();
  if (graficas_) {
    FileBatch pictures;
    ReportCharts::writePictures(output_, ReportRunner::instituteName(), ChartWorkbook::models(totals_.tables(), top), title_);
    pictures.commit();
  }
}

}  // namespace tabulex::report
