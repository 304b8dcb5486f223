// The charts as files and on paper, read back with independent readers.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>

#include "ChartFileWriter.h"
#include "ChartLayout.h"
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

// The SVG read back by Python's XML parser: the same texts, rectangles and
// fills as the chart's shapes, markup characters in names kept as they are.
TEST(ChartOutputTest, TheSvgReadByAnotherParserHoldsEveryShapeAndText) {
  QTemporaryDir dir;
  const SummarisedCampus campus;
  std::vector<ChartModel> models;
  for (int k = 0; k < kChartKindCount; ++k) models.push_back(ChartModelBuilder::build(static_cast<ChartKind>(k), campus.tables));
  ChartModel awkward = models[0];
  awkward.name = QStringLiteral("Alumnos <por> \"tipo\" & servicio ]]>");
  awkward.categories[0] = QStringLiteral("<A&'B'>");
  awkward.series[1].name = QStringLiteral("Hombres & otros");
  awkward.categories[1] = QStringLiteral("CAE\x07");  // a control character XML cannot hold: left out
  models.push_back(awkward);
  for (const ChartModel& m : models) {
    SCOPED_TRACE(m.name.toStdString());
    const ChartPicture picture(m, QStringLiteral("Título <b>sin</b> marcas"));
    const QString path = dir.filePath(QStringLiteral("g.svg"));
    ChartFileWriter::write(path, "svg", picture);
    const QString json = runTool("/usr/bin/python3", {TABULEX_SOURCE_DIR "/tests/charts/read_svg.py", path});
    const QJsonObject svg = QJsonDocument::fromJson(json.toUtf8()).object();
    ASSERT_FALSE(svg.isEmpty()) << json.toStdString();
    EXPECT_EQ(svg["root"].toString(), "{http://www.w3.org/2000/svg}svg");
    EXPECT_EQ(svg["width"].toString(), "1100");
    EXPECT_EQ(svg["viewBox"].toString(), "0 0 1000 636.36");
    EXPECT_EQ(svg["title"].toString(), m.name);
    EXPECT_EQ(svg["desc"].toString(), ChartLayout::describe(m).remove(QChar(7)));

    const ChartScene scene = picture.scene(QSizeF(ChartPicture::kDefaultSize));
    QStringList expectedTexts, texts;
    int rects = 0, hatched = 0;
    for (const ChartItem& item : scene.items) {
      if (item.kind == ChartItem::Text) expectedTexts << QString(item.text).remove(QChar(7));
      if (item.kind == ChartItem::Rect) ++rects;
      if (item.kind == ChartItem::Rect && item.hatch != ChartItem::Solid) ++hatched;
    }
    for (const QJsonValue& t : svg["texts"].toArray()) texts << t.toObject()["text"].toString();
    EXPECT_EQ(texts, expectedTexts);
    EXPECT_TRUE(texts.contains(m.categories[0]));
    EXPECT_TRUE(texts.contains(QStringLiteral("Título <b>sin</b> marcas")));
    const QJsonArray fills = svg["rectFills"].toArray();
    EXPECT_EQ(fills.size(), rects);
    const QJsonArray patterns = svg["patterns"].toArray();
    int patterned = 0;
    for (const QJsonValue& f : fills) {
      const QString fill = f.toString();
      if (!fill.startsWith("url(#")) continue;
      ++patterned;
      EXPECT_TRUE(patterns.contains(fill.mid(5).chopped(1))) << fill.toStdString();
    }
    EXPECT_EQ(patterned, hatched);
    EXPECT_EQ(hatched > 0, m.series.size() > 2) << "only the third and fourth series are hatched";
  }
}

// The pixel under a point of the scene, in an image of the default size.
QRgb pixelAt(const QImage& image, const QPointF& scenePoint) {
  const double scale = image.width() / ChartPicture::kLogicalWidth;
  return image.pixel(static_cast<int>(scenePoint.x() * scale), static_cast<int>(scenePoint.y() * scale));
}

bool near(QRgb a, const QColor& b, int tolerance = 12) {
  return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
         std::abs(qBlue(a) - b.blue()) <= tolerance;
}

// Inside a bar's rectangle (its outline left aside): how many pixels are
// white and how many are the fill's colour.
std::pair<double, double> whiteAndInk(const QImage& image, const QRectF& bar, const QColor& ink) {
  const double scale = image.width() / ChartPicture::kLogicalWidth;
  const QRect r = QRectF(bar.topLeft() * scale, bar.bottomRight() * scale).toAlignedRect().adjusted(3, 3, -3, -3);
  int white = 0, inked = 0, all = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x, ++all) {
      const QRgb p = image.pixel(x, y);
      if (near(p, Qt::white, 30)) ++white;
      if (near(p, ink, 60)) ++inked;
    }
  return {double(white) / std::max(1, all), double(inked) / std::max(1, all)};
}

// The PNG, and the SVG drawn by librsvg: every bar in its fill, solid or
// hatched, where the chart's shapes put it, and little else apart.
TEST(ChartOutputTest, ThePngAndTheSvgDrawnByLibrsvgShowTheSameBars) {
  QTemporaryDir dir;
  const SummarisedCampus campus;
  for (const ChartKind kind : {ChartKind::ResultadosPorAutorizacion, ChartKind::PiramideEdades}) {
    const ChartModel m = ChartModelBuilder::build(kind, campus.tables);
    SCOPED_TRACE(m.name.toStdString());
    const ChartPicture picture(m, "t");
    QImage png;
    ASSERT_TRUE(png.loadFromData(picture.png(), "PNG"));
    ChartFileWriter::write(dir.filePath("g.svg"), "svg", picture);
    const QString rendered = dir.filePath("g-svg.png");
    runTool("rsvg-convert", {"-b", "white", "-w", "1100", "-h", "700", "-o", rendered, dir.filePath("g.svg")});
    QImage svg(rendered);
    ASSERT_FALSE(svg.isNull()) << "rsvg-convert (librsvg2-bin) drew nothing";
    svg = svg.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(svg.size(), png.size());

    const ChartScene scene = picture.scene(QSizeF(ChartPicture::kDefaultSize));
    const auto bars = scene.itemsOf(ChartItem::Bar);
    ASSERT_FALSE(bars.empty());
    for (const ChartItem* bar : bars) {
      for (const QImage* image : {&png, &svg}) {
        if (bar->hatch == ChartItem::Solid) {
          // Beside the count written in the middle.
          const QPointF inside(bar->rect.left() + 2.5, bar->rect.center().y());
          EXPECT_TRUE(near(pixelAt(*image, inside), bar->fill)) << bar->series << "/" << bar->category;
        } else if (bar->rect.height() > 20) {
          const auto [white, ink] = whiteAndInk(*image, bar->rect, bar->fill);
          EXPECT_GT(white, 0.3) << "hatching on white";
          EXPECT_GT(ink, 0.03) << "lines of the series' colour";
        }
      }
    }
    // Hatching on the same grid in both: lines in the same places (the
    // counts' white boxes, whose texts differ by font engine, left aside).
    const double scale = png.width() / ChartPicture::kLogicalWidth;
    std::vector<QRect> countBoxes;
    for (const ChartItem* back : scene.itemsOf(ChartItem::LabelBack))
      countBoxes.push_back(QRectF(back->rect.topLeft() * scale, back->rect.bottomRight() * scale).toAlignedRect());
    auto inCountBox = [&](int x, int y) {
      return std::any_of(countBoxes.begin(), countBoxes.end(), [&](const QRect& b) { return b.contains(x, y); });
    };
    for (const ChartItem* bar : bars) {
      if (bar->hatch == ChartItem::Solid || bar->rect.height() < 20) continue;
      const QRect r =
          QRectF(bar->rect.topLeft() * scale, bar->rect.bottomRight() * scale).toAlignedRect().adjusted(3, 3, -3, -3);
      int differ = 0, compared = 0;
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
          if (inCountBox(x, y)) continue;
          ++compared;
          // Two rasterisers shade a line's edges apart: a line against white differs.
          if (!near(png.pixel(x, y), QColor(svg.pixel(x, y)), 110)) ++differ;
        }
      ASSERT_GT(compared, 100);
      EXPECT_LT(double(differ) / compared, 0.05) << "hatching of " << bar->series << "/" << bar->category;
    }
    // Texts are drawn by two different font engines; the rest must agree.
    int apart = 0;
    for (int y = 0; y < png.height(); ++y)
      for (int x = 0; x < png.width(); ++x)
        if (!near(png.pixel(x, y), QColor(svg.pixel(x, y)), 64)) ++apart;
    EXPECT_LT(double(apart) / (png.width() * png.height()), 0.02) << apart << " pixels apart";
  }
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
