// The charts as files and on paper, read back with independent readers.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "ChartFileWriter.h"
#include "ChartFixture.h"
#include "ChartModelBuilder.h"
#include "ChartPicture.h"
#include "FileCreationError.h"
#include "PrintCommand.h"
#include "ScriptedDialogs.h"

using namespace tabulex;
using namespace tabulex::charttest;

namespace {

// Every text an SVG document draws, read with an XML reader.
QStringList svgTexts(const QByteArray& svg) {
  QStringList texts;
  QXmlStreamReader xml(svg);
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
      texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return texts;
}

class LocaleGuard {
 public:
  explicit LocaleGuard(const QLocale& l) : old_(QLocale()) { QLocale::setDefault(l); }
  ~LocaleGuard() { QLocale::setDefault(old_); }

 private:
  QLocale old_;
};

TEST(ChartOutputTest, SvgHoldsTitleLegendCategoriesAndNumbersInTheSystemFormat) {
  const LocaleGuard spanish(QLocale(QLocale::Spanish, QLocale::Spain));
  ChartModel m = ChartModelBuilder::alumnosPorServicio(*SummarisedCampus().tables.TablaServicios());
  m.series[0].values[0] = 12345;  // a number that shows the group separator
  m.totals[0] = 12348;
  const ChartPicture picture(m, QStringLiteral("Servicios Inscritos en 01/09/2015-31/12/2015"));
  const QStringList texts = svgTexts(picture.svg());
  const QString all = texts.join(QLatin1Char('|'));
  for (const QString& expected : {QStringLiteral("Alumnos por tipo de servicio"), QStringLiteral("Mujeres"),
                                  QStringLiteral("Hombres"), QStringLiteral("TRADICIONAL"), QStringLiteral("CAE"),
                                  QStringLiteral("Tipo de servicio"), QStringLiteral("Total 12.348"),
                                  QStringLiteral("12.345")})
    EXPECT_TRUE(all.contains(expected)) << expected.toStdString() << " in " << all.toStdString();
  EXPECT_TRUE(all.contains(QStringLiteral("Inscritos en 01/09/2015-31/12/2015")));
}

TEST(ChartOutputTest, ThePyramidWritesCountsWithoutSign) {
  const ChartModel m = ChartModelBuilder::build(ChartKind::PiramideEdades, SummarisedCampus().tables);
  const QStringList texts = svgTexts(ChartPicture(m, "t").svg());
  for (const QString& t : texts) EXPECT_FALSE(t.startsWith(QLatin1Char('-'))) << t.toStdString();
  EXPECT_TRUE(texts.contains("35>"));
  EXPECT_TRUE(texts.contains("<14"));
}

TEST(ChartOutputTest, FilesOfTheThreeTypesAreWrittenWholeOrNotAtAll) {
  QTemporaryDir dir;
  const ChartModel m = ChartModelBuilder::build(ChartKind::EscolaridadPorSexo, SummarisedCampus().tables);
  const ChartPicture picture(m, "Edad y escolaridad X");
  for (const char* ext : {"png", "svg", "pdf"}) {
    const QString path = dir.filePath(QStringLiteral("g.") + ext);
    ChartFileWriter::write(path, QString::fromLatin1(ext), picture);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ext;
    const QByteArray head = f.read(8);
    if (QByteArrayView(ext) == "png") EXPECT_TRUE(head.startsWith("\x89PNG"));
    if (QByteArrayView(ext) == "svg") EXPECT_TRUE(head.startsWith("<?xml"));
    if (QByteArrayView(ext) == "pdf") EXPECT_TRUE(head.startsWith("%PDF"));
  }
  EXPECT_TRUE(runTool("pdftotext", {dir.filePath("g.pdf"), "-"}).contains("Escolaridad por sexo"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3) << "no temporary file is left";
  // A folder that does not exist: the error names the file, nothing appears.
  EXPECT_THROW(ChartFileWriter::write(dir.filePath("no/g.png"), "png", picture), FileCreationError);
  EXPECT_THROW(ChartFileWriter::write(dir.filePath("g.bmp"), "bmp", picture), FileCreationError);
  EXPECT_FALSE(QFile::exists(dir.filePath("g.bmp")));
}

// "Imprimir" on the chart: the options dialog, then one page with the report
// title, the chart and the footers of every report.
TEST(ChartOutputTest, APrintedChartIsOnePageWithTitleChartAndFooters) {
  ScriptedDialogs dialogs;
  dialogs.install();
  const ChartModel m = ChartModelBuilder::build(ChartKind::ResultadosPorAutorizacion, SummarisedCampus().tables);
  const auto picture = std::make_shared<ChartPicture>(m, m.title("Inscritos en 01/09/2015-31/12/2015"));
  PrintCommand print(nullptr);
  dialogs.queueExecModal([](QDialog*) { return QDialog::Accepted; });  // "Horizontal", "Carta"
  print.ImprimirImagenClick(m.title("Inscritos en 01/09/2015-31/12/2015"),
                            [picture](QPainter& p, const QRectF& r) { picture->paint(p, r); });
  ASSERT_EQ(dialogs.previews().size(), 1);
  const QString pdf = dialogs.previews()[0].outputFile;
  const QString info = runTool("pdfinfo", {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
  EXPECT_TRUE(info.contains("792 x 612")) << "landscape Letter: " << info.toStdString();
  const QString text = runTool("pdftotext", {"-layout", pdf, "-"});
  for (const char* expected : {"Autorizaciones Inscritos en 01/09/2015-31/12/2015", "Resultados por autorización",
                               "Orvane-Tabulex 1.01", "1/1", "A1", "Acreditados", "En curso"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
  EXPECT_EQ(dialogs.pendingAnswers(), 0);
  Dialogs::setInstance(nullptr);
}

}  // namespace
