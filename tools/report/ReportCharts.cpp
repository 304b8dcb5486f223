#include "ReportCharts.h"

#include <QFileInfo>

#include "ChartFileWriter.h"
#include "ChartPicture.h"
#include "ReportOutput.h"
#include "XlsxWorkbook.h"

namespace tabulex::report {

namespace {
// Below the title row and the header row of each summary sheet.
constexpr int kFirstDataRow = 3;
}  // namespace

QStringList ReportCharts::fileParts() {
  return {QStringLiteral("Grafica-Servicios"), QStringLiteral("Grafica-Edades"), QStringLiteral("Grafica-Autorizaciones"),
          QStringLiteral("Grafica-Escolaridad")};
}

QStringList ReportCharts::writePictures(const ReportOutput& output, const QString& name,
                                        const std::vector<ChartModel>& models, const QString& caption) {
  // The report's own naming ("out/t3-PL07"), with the chart's part and type.
  const QString workbook = output.workbookPath(name);
  const QString base = workbook.left(workbook.size() - output.tipo().size() - 1);
  QStringList written;
  for (const ChartModel& model : models) {
    const ChartPicture picture(model, model.title(caption));
    for (const char* type : {"png", "svg"}) {
      const QString path = base + QLatin1Char('-') + fileParts().at(static_cast<int>(model.kind)) + QLatin1Char('.') +
                           QLatin1String(type);
      ChartFileWriter::write(path, QString::fromLatin1(type), picture);
      written << path;
    }
  }
  return written;
}

void ReportCharts::addChartSheet(XlsxWorkbook& book, const SummaryTables& tables,
                                 const ChartWorkbook::AutorizacionesTop& top) {
  book.addChartSheet(ChartWorkbook::sheetName(), ChartWorkbook::charts(tables, kFirstDataRow, top));
}

}  // namespace tabulex::report
