// The charts' typeface where the system lacks it: this process sees no system
// fonts (see CMakeLists.txt), so DejaVu Sans is known only once ChartFont
// loads it from a folder, as the Windows program does from its own.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <memory>

#include "ChartFont.h"
#include "ChartLayout.h"
#include "ChartModel.h"
#include "ChartSvgWriter.h"

namespace tabulex {
namespace {

// Folders with some of Debian's DejaVu Sans files. They live as long as the
// process: the font database reads a loaded file again whenever it needs it.
class ChartFontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    empty_ = std::make_unique<QTemporaryDir>();
    boldOnly_ = folderWith({"DejaVuSans-Bold.ttf"});
    all_ = folderWith({"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf"});
  }
  static std::unique_ptr<QTemporaryDir> folderWith(std::initializer_list<const char*> files) {
    auto dir = std::make_unique<QTemporaryDir>();
    for (const char* file : files) {
      const QString from = QStringLiteral(TABULEX_DEJAVU_DIR "/") + QLatin1String(file);
      if (!QFile::copy(from, dir->filePath(QLatin1String(file)))) ADD_FAILURE() << "cannot copy " << from.toStdString();
    }
    return dir;
  }
  static int faceCount() { return QFontDatabase::styles(ChartFont::family()).size(); }

  static inline std::unique_ptr<QTemporaryDir> empty_, boldOnly_, all_;
};

TEST_F(ChartFontTest, FacesTheSystemLacksComeFromTheFolderEachOnce) {
  ASSERT_FALSE(QFontDatabase::hasFamily(ChartFont::family())) << "this test needs a process without DejaVu Sans";

  // Nothing to load, or no book face: the charts still draw, in another family.
  EXPECT_NE(ChartFont::load(empty_->path()), ChartFont::family());
  EXPECT_NE(ChartFont::load(boldOnly_->path()), ChartFont::family());
  EXPECT_EQ(faceCount(), 1);

  // The bold face is known already; the book and oblique faces are added.
  EXPECT_EQ(ChartFont::load(all_->path()), ChartFont::family());
  EXPECT_EQ(faceCount(), 3);
  EXPECT_EQ(ChartFont::load(all_->path()), ChartFont::family());
  EXPECT_EQ(faceCount(), 3) << "a face the database knows is not loaded again";

  // Each style is drawn with its own face, not a slanted or thickened book.
  for (const auto& [bold, italic, style] : {std::tuple{false, false, "Book"},
                                            std::tuple{true, false, "Bold"},
                                            std::tuple{false, true, "Oblique"}}) {
    const QFontInfo info(ChartFont::font(ChartFont::family(), 12, bold, italic));
    EXPECT_EQ(info.family(), ChartFont::family());
    EXPECT_EQ(info.styleName(), QLatin1String(style));
  }
}

// A chart's texts are laid out in the loaded face, unhinted, and the SVG names it.
TEST_F(ChartFontTest, AChartIsLaidOutInTheLoadedFace) {
  ASSERT_EQ(ChartFont::load(all_->path()), ChartFont::family());

  // A DejaVu Sans digit is 1303 of the em's 2048 units: 7.63 px at 12 px, kept
  // to 1/64 px. A substitute face, or hinting (8 px a digit), measures otherwise.
  const QFontMetricsF metrics(ChartFont::font(ChartFont::family(), 12, false, false));
  EXPECT_NEAR(metrics.horizontalAdvance(QStringLiteral("0000")), 4 * 1303.0 / 2048 * 12, 4.0 / 64);

  ChartModel m;
  m.name = QStringLiteral("Inscritos");
  m.categories = {QStringLiteral("Mañana"), QStringLiteral("Tarde")};
  m.series = {ChartSeries{QStringLiteral("Mujeres"), {3, 5}, {}}};
  const ChartScene scene = ChartLayout::build(m, QStringLiteral("t"), QSizeF(1000, 640), QLocale(QLocale::Spanish),
                                              ChartFont::family());
  const QByteArray svg = ChartSvgWriter::write(scene, QSize(1000, 640), m.name, QString());
  EXPECT_TRUE(svg.contains("font-family=\"'DejaVu Sans', sans-serif\"")) << svg.constData();
}

}  // namespace
}  // namespace tabulex
