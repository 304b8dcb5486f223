// tabulex-report --graficas: the pictures of each campus and of the
// institute, and the "Gráficas" sheet's native charts read back by openpyxl.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "ChartModelBuilder.h"
#include "ChartWorkbook.h"
#include "ReportCharts.h"
#include "ReportFixture.h"
#include "ReportTestSupport.h"

using namespace tabulex;
using namespace tabulex::reporttest;

namespace {

// Runs read_charts.py on a workbook and returns its JSON. Here that means the sheet names and, for
// each chart, its title, bar direction, grouping and series. If python3 did not run, the failed
// expectations say so and an empty object is returned.
QJsonObject readCharts(const QString& path) {
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TABULEX_SOURCE_DIR "/tests/report/read_charts.py"), path});
  EXPECT_TRUE(python.waitForFinished(120000)) << "python3 did not run";
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// A value that is not an array gives an empty vector, and elements that are not numbers read as 0.
std::vector<double> numbers(const QJsonValue& v) {
  std::vector<double> out;
  for (const QJsonValue& x : v.toArray()) out.push_back(x.toDouble());
  return out;
}

QStringList texts(const QJsonValue& v) {
  QStringList out;
  for (const QJsonValue& x : v.toArray()) out << x.toString();
  return out;
}

// Runs tabulex-report once for the whole suite. Every test then reads the same output folder and
// first asserts the stored exit status, so a failed run shows its standard error in each test.
class ReportCharts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    builder_ = new testsupport::SourceDbBuilder;
    fillInstitute(*builder_);
    builder_->write();
    out_ = new QTemporaryDir;
    args_ = QStringList{"--origen", QString::fromStdString(builder_->folder().string()), "--desde", "01/09/2015",
                        "--hasta", "31/12/2015", "--criterios", "inscritos,acreditados", "--salida", out_->path(),
                        "--todos", "--graficas"};
    // The program itself, without a display: it draws off screen.
    QProcess p;
    // Starts from the test's own environment and drops only the display settings.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    p.setProcessEnvironment(env);
    p.start(toolPath(), args_);
    p.waitForFinished(300000);
    // Only the exit code is kept. Each test compares it with 0.
    status_ = p.exitCode();
    err_ = QString::fromUtf8(p.readAllStandardError());
  }
  // Deleting the temporary folder removes every file the run wrote.
  static void TearDownTestSuite() {
    delete out_;
    delete builder_;
  }
  static QString file(const QString& name) { return out_->path() + QLatin1Char('/') + name; }

  static testsupport::SourceDbBuilder* builder_;
  static QTemporaryDir* out_;
  static QStringList args_;
  static int status_;
  static QString err_;
};

// Static storage for the suite's shared state. The status stays -1 until SetUpTestSuite has run.
testsupport::SourceDbBuilder* ReportCharts::builder_ = nullptr;
QTemporaryDir* ReportCharts::out_ = nullptr;
QStringList ReportCharts::args_;
int ReportCharts::status_ = -1;
QString ReportCharts::err_;

// For each of the four reports and each chart kind, there must be a PNG and an SVG named from
// fileParts.
TEST_F(ReportCharts, EachReportHasAPngAndAnSvgOfEveryChart) {
  ASSERT_EQ(status_, 0) << err_.toStdString();
  for (const QString& name : QStringList{"PL01", "PL02", "PL03", "Instituto"}) {
    for (int k = 0; k < kChartKindCount; ++k) {
      const QString base = file(name + "-" + report::ReportCharts::fileParts()[k]);
      QFile png(base + ".png");
      ASSERT_TRUE(png.open(QIODevice::ReadOnly)) << base.toStdString();
      // A PNG file starts with byte 0x89 followed by "PNG", so the first four bytes end in "PNG".
      EXPECT_TRUE(png.read(4).endsWith("PNG"));
      QFile svg(base + ".svg");
      ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
      // Collects the text of every SVG text element; the chart's name must appear among them. A
      // malformed SVG fails through hasError.
      QXmlStreamReader xml(&svg);
      QStringList shown;
      while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
          shown << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
      EXPECT_FALSE(xml.hasError()) << base.toStdString() << ": " << xml.errorString().toStdString();
      EXPECT_TRUE(shown.join(' ').contains(ChartModelBuilder::names()[k])) << base.toStdString();
    }
  }
}

// The campus workbook's charts: each series points at its block on the
// "Gráficas" sheet, whose formulas over the summary sheets give the values
// of the chart models the window draws.
TEST_F(ReportCharts, CampusWorkbookChartsFollowTheSummarySheets) {
  ASSERT_EQ(status_, 0) << err_.toStdString();
  const QJsonObject book = readCharts(file("PL01.xlsx"));
  // The charts sheet must come after all the summary sheets.
  EXPECT_EQ(texts(book["sheets"]).last(), "Gráficas");
  const QJsonArray charts = book["charts"].toArray();
  ASSERT_EQ(charts.size(), kChartKindCount);

  const report::ReportSession session({QDir::tempPath() + QLatin1Char('/'), QStringLiteral("kelpav7")});
  const CampusExpectation expected = expectCampus(report::parseReportOptions(args_), "PL01");
  // The expected models are built from the same summary tables the window uses, for the same
  // options and campus.
  const std::vector<ChartModel> models = ChartWorkbook::models(*expected.tables);
  // Bar direction and grouping for each chart index, in the same order as the models.
  const QString kinds[][2] = {{"col", "stacked"}, {"bar", "stacked"}, {"col", "stacked"}, {"col", "clustered"}};
  for (int k = 0; k < kChartKindCount; ++k) {
    const QJsonObject chart = charts[k].toObject();
    const ChartModel& model = models[k];
    SCOPED_TRACE(model.name.toStdString());
    EXPECT_TRUE(chart["title"].toString().startsWith(model.name));
    EXPECT_EQ(chart["barDir"].toString(), kinds[k][0]);
    EXPECT_EQ(chart["grouping"].toString(), kinds[k][1]);
    const QJsonArray series = chart["series"].toArray();
    ASSERT_EQ(series.size(), static_cast<int>(model.series.size()));
    for (int s = 0; s < series.size(); ++s) {
      const QJsonObject one = series[s].toObject();
      EXPECT_TRUE(one["valRef"].toString().startsWith("'Gráficas'!$")) << one["valRef"].toString().toStdString();
      EXPECT_EQ(one["name"].toString(), model.series[s].name);
      EXPECT_EQ(texts(one["categories"]), model.categories);
      // The cached values stored with the chart must equal the model's values.
      std::vector<double> values = model.series[s].values;
      if (model.mirrored && s == 0)
        for (double& v : values) v = -v;  // drawn to the left of zero
      EXPECT_EQ(numbers(one["cached"]), values);
      // The evaluated values are the formulas recomputed by the reader, so they confirm that the
      // Gráficas cells really read the summary sheets and are not just copies of the cache.
      EXPECT_EQ(numbers(one["evaluated"]), values) << "the formulas read the summary sheets' cells";
      const QString formula = one["formulas"].toArray().first().toString();
      // The first formula of the block must point at the sheet named by the model's table.
      EXPECT_TRUE(formula.contains("'" + model.table + "'!$")) << formula.toStdString();
    }
  }
}

// The institute's sheets are filled campus by campus, so every series must have values, and its
// formulas must evaluate to exactly what was cached.
TEST_F(ReportCharts, InstituteWorkbookChartsReadTheSheetsWrittenCampusByCampus) {
  ASSERT_EQ(status_, 0) << err_.toStdString();
  const QJsonObject book = readCharts(file("Instituto.xlsx"));
  const QJsonArray charts = book["charts"].toArray();
  ASSERT_EQ(charts.size(), kChartKindCount);
  for (const QJsonValue& c : charts) {
    for (const QJsonValue& s : c.toObject()["series"].toArray()) {
      const QJsonObject one = s.toObject();
      EXPECT_FALSE(one["cached"].toArray().isEmpty()) << c.toObject()["title"].toString().toStdString();
      EXPECT_EQ(numbers(one["evaluated"]), numbers(one["cached"])) << c.toObject()["title"].toString().toStdString();
    }
  }
  // The largest authorizations of all campuses, largest first.
  const QJsonArray resultados = charts[2].toObject()["series"].toArray();
  // Adds up, for each category of the third chart, the values of all its series. For example,
  // series {2,1,1} and {3,2,0} give totals {5,3,1}.
  std::vector<double> totals(resultados[0].toObject()["cached"].toArray().size(), 0);
  for (const QJsonValue& s : resultados) {
    const std::vector<double> v = numbers(s.toObject()["cached"]);
    for (size_t i = 0; i < v.size(); ++i) totals[i] += v[i];
  }
  // Checking the reversed totals are ascending means the totals read largest first. For example,
  // {5,3,1} reversed is {1,3,5}, which is sorted.
  EXPECT_TRUE(std::is_sorted(totals.rbegin(), totals.rend())) << "Nalumnos order (every status counted)";
}

}  // namespace
