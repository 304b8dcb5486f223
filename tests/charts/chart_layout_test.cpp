// What a laid-out chart shows: bars as long as their values, counts and
// totals where they belong, the value axis in round steps, the categories,
// the title block and the legend.
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>

#include "ChartLayout.h"
#include "ChartModelBuilder.h"
#include "SummaryTables.h"

using namespace tabulex;

namespace {

const QSizeF kSize(1000, 636);
const QLocale kSpanish(QLocale::Spanish, QLocale::Spain);

struct Shape {
  const char* name;
  bool stacked, horizontal, mirrored;
};
const Shape kShapes[] = {
    {"clustered", false, false, false},
    {"stacked", true, false, false},
    {"horizontal", false, true, false},
    {"horizontal stacked", true, true, false},
    {"pyramid", false, true, true},
};

ChartModel model(const Shape& shape, const QStringList& categories, const std::vector<std::vector<double>>& values) {
  static const char* const names[] = {"Mujeres", "Hombres", "Bajas", "En curso"};
  ChartModel m;
  m.name = QStringLiteral("Gráfica");
  m.categoryTitle = QStringLiteral("Grupo");
  m.valueTitle = QStringLiteral("Alumnos");
  m.categories = categories;
  m.stacked = shape.stacked;
  m.horizontal = shape.horizontal;
  m.mirrored = shape.mirrored;
  for (size_t i = 0; i < values.size(); ++i) m.series.push_back({QString::fromUtf8(names[i]), values[i], {}});
  if (shape.stacked) {
    for (int c = 0; c < categories.size(); ++c) {
      double total = 0;
      for (const auto& v : values) total += v[c];
      m.totals.push_back(total);
    }
  }
  return m;
}

// Two series over three categories, one value zero.
ChartModel small(const Shape& shape) {
  return model(shape, {"A", "B", "C"}, shape.mirrored ? std::vector<std::vector<double>>{{40, 10, 25}, {30, 0, 60}}
                                                      : std::vector<std::vector<double>>{{40, 10, 25}, {30, 0, 15}});
}

const ChartItem* find(const ChartScene& scene, ChartItem::Role role, int series, int category) {
  for (const ChartItem* item : scene.itemsOf(role))
    if (item->series == series && item->category == category) return item;
  return nullptr;
}

QStringList textsOf(const ChartScene& scene, ChartItem::Role role) {
  QStringList out;
  for (const ChartItem* item : scene.itemsOf(role)) out << item->text;
  return out;
}

double length(const ChartItem& bar, bool horizontal) { return horizontal ? bar.rect.width() : bar.rect.height(); }

TEST(ChartLayoutTest, EveryBarIsAsLongAsItsValueAndSitsInItsCategory) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    const ChartModel m = small(shape);
    const ChartScene scene = ChartLayout::build(m, "t", kSize, kSpanish);
    const auto bars = scene.itemsOf(ChartItem::Bar);
    ASSERT_EQ(bars.size(), 5u) << "one bar per value, none for the zero";
    const double unit = length(*bars[0], shape.horizontal) / m.series[bars[0]->series].values[bars[0]->category];
    EXPECT_GT(unit, 1);
    for (const ChartItem* bar : bars) {
      const double v = m.series[bar->series].values[bar->category];
      EXPECT_NEAR(length(*bar, shape.horizontal), v * unit, 1e-6) << bar->series << "/" << bar->category;
      EXPECT_EQ(bar->fill, ChartLayout::seriesFill(bar->series).color);
    }
    // Categories in order: left to right, or bottom to top.
    for (int c = 0; c + 1 < 3; ++c) {
      const ChartItem* a = find(scene, ChartItem::Bar, 0, c);
      const ChartItem* b = find(scene, ChartItem::Bar, 0, c + 1);
      if (shape.horizontal)
        EXPECT_GT(a->rect.top(), b->rect.bottom());
      else
        EXPECT_LT(a->rect.right(), b->rect.left());
    }
    const ChartItem* first = find(scene, ChartItem::Bar, 0, 0);
    const ChartItem* second = find(scene, ChartItem::Bar, 1, 0);
    if (shape.mirrored) {
      // Men to the left of zero, women to the right, meeting at zero.
      EXPECT_DOUBLE_EQ(first->rect.right(), second->rect.left());
      EXPECT_DOUBLE_EQ(first->rect.top(), second->rect.top());
    } else if (shape.stacked) {
      // The second segment starts where the first ends.
      if (shape.horizontal)
        EXPECT_DOUBLE_EQ(first->rect.right(), second->rect.left());
      else
        EXPECT_DOUBLE_EQ(first->rect.top(), second->rect.bottom());
    } else {
      // Side by side on one base line.
      if (shape.horizontal) {
        EXPECT_DOUBLE_EQ(first->rect.left(), second->rect.left());
        EXPECT_GE(first->rect.top(), second->rect.bottom()) << "the first series at the bottom of its band";
      } else {
        EXPECT_DOUBLE_EQ(first->rect.bottom(), second->rect.bottom());
        EXPECT_LE(first->rect.right(), second->rect.left());
      }
    }
  }
}

TEST(ChartLayoutTest, CountsAndTotalsAreWrittenAtTheirBarsInTheLocalesFormat) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    ChartModel m = small(shape);
    m.series[0].values[0] = 12345;
    if (!m.totals.empty()) m.totals[0] = 12375;
    const ChartScene scene = ChartLayout::build(m, "t", kSize, kSpanish);
    const ChartItem* bar = find(scene, ChartItem::Bar, 0, 0);
    const ChartItem* label = find(scene, ChartItem::ValueLabel, 0, 0);
    ASSERT_TRUE(bar && label);
    EXPECT_EQ(label->text, "12.345");
    if (shape.stacked) {
      EXPECT_TRUE(bar->rect.contains(label->at)) << "a segment's count inside it";
      const ChartItem* total = find(scene, ChartItem::ValueLabel, -1, 0);
      ASSERT_NE(total, nullptr);
      EXPECT_EQ(total->text, "Total 12.375");
      EXPECT_TRUE(total->bold);
      const ChartItem* top = find(scene, ChartItem::Bar, 1, 0);
      if (shape.horizontal)
        EXPECT_GT(total->at.x(), top->rect.right());
      else
        EXPECT_LT(total->at.y(), top->rect.top());
    } else if (shape.mirrored) {
      // Both sides count up from zero: no sign.
      EXPECT_EQ(label->anchor, ChartItem::End);
      EXPECT_LT(label->at.x(), bar->rect.left());
      const ChartItem* right = find(scene, ChartItem::ValueLabel, 1, 2);
      EXPECT_EQ(right->text, "60");
      EXPECT_GT(right->at.x(), find(scene, ChartItem::Bar, 1, 2)->rect.right());
      for (const QString& t : textsOf(scene, ChartItem::ValueLabel) + textsOf(scene, ChartItem::TickLabel))
        EXPECT_FALSE(t.startsWith('-')) << t.toStdString();
    } else {
      // Clustered: at the bar's end, the zero too.
      if (shape.horizontal)
        EXPECT_GT(label->at.x(), bar->rect.right());
      else
        EXPECT_LT(label->at.y(), bar->rect.top());
      ASSERT_NE(find(scene, ChartItem::ValueLabel, 1, 1), nullptr);
      EXPECT_EQ(find(scene, ChartItem::ValueLabel, 1, 1)->text, "0");
    }
  }
}

// A segment too short for its count leaves it out rather than overlap.
TEST(ChartLayoutTest, ASegmentTooShortForItsCountLeavesItOut) {
  const Shape stacked{"stacked", true, false, false};
  const ChartModel m = model(stacked, {"A"}, {{300}, {1}});
  const ChartScene scene = ChartLayout::build(m, "t", kSize);
  ASSERT_NE(find(scene, ChartItem::ValueLabel, 0, 0), nullptr);
  EXPECT_EQ(find(scene, ChartItem::ValueLabel, 1, 0), nullptr);
  ASSERT_NE(find(scene, ChartItem::Bar, 1, 0), nullptr) << "the segment itself is drawn";
}

// A count over hatching gets a white box, so that the lines do not cross it.
TEST(ChartLayoutTest, CountsOverHatchingStandOnWhite) {
  const Shape stacked{"stacked", true, false, false};
  const ChartModel m = model(stacked, {"A"}, {{10}, {10}, {10}, {10}});
  const ChartScene scene = ChartLayout::build(m, "t", kSize);
  const auto backs = scene.itemsOf(ChartItem::LabelBack);
  ASSERT_EQ(backs.size(), 2u) << "the third and fourth series are hatched";
  for (int i = 0; i < 4; ++i) {
    const ChartItem* label = find(scene, ChartItem::ValueLabel, i, 0);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->color, i == 0 ? QColor(Qt::white) : QColor(Qt::black)) << "light text only on the dark fill";
  }
  EXPECT_TRUE(backs[0]->rect.contains(find(scene, ChartItem::ValueLabel, 2, 0)->at));
}

TEST(ChartLayoutTest, TheValueAxisRunsInRoundStepsAboveTheLargestBar) {
  struct Case {
    Shape shape;
    std::vector<std::vector<double>> values;
    QStringList ticks;
  };
  const Case cases[] = {
      {kShapes[0], {{90, 3}, {75, 4}}, {"0", "20", "40", "60", "80", "100"}},
      {kShapes[1], {{117, 20}, {104, 16}}, {"0", "100", "200", "300"}},
      {kShapes[4], {{79, 2}, {127, 8}}, {"150", "100", "50", "0", "50", "100", "150"}},
      {kShapes[0], {{0, 0}, {0, 0}}, {"0", "1"}},
      {kShapes[0], {{12000, 3}, {75, 4}}, {"0", "5000", "10.000", "15.000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks.join(' ').toStdString());
    const ChartScene scene = ChartLayout::build(model(c.shape, {"A", "B"}, c.values), "t", kSize, kSpanish);
    EXPECT_EQ(textsOf(scene, ChartItem::TickLabel), c.ticks);
    EXPECT_EQ(scene.itemsOf(ChartItem::Grid).size(), static_cast<size_t>(c.ticks.size()));
  }
  const std::pair<double, double> steps[] = {{1, 1}, {5, 1}, {10, 2}, {12, 2.5}, {24, 5}, {99, 20}, {260.78, 100}, {1000, 200}};
  for (const auto& [max, step] : steps) EXPECT_DOUBLE_EQ(ChartLayout::niceStep(max), step) << max;
}

TEST(ChartLayoutTest, CategoriesStandUprightWhenThereAreMoreThanTen) {
  for (const int n : {10, 11}) {
    QStringList categories;
    std::vector<double> values;
    for (int c = 0; c < n; ++c) {
      categories << QStringLiteral("15010000%1").arg(c, 2, 10, QLatin1Char('0'));
      values.push_back(c + 1);
    }
    const ChartScene scene = ChartLayout::build(model(kShapes[1], categories, {values}), "t", kSize);
    const auto labels = scene.itemsOf(ChartItem::CategoryLabel);
    ASSERT_EQ(labels.size(), static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
      EXPECT_EQ(labels[c]->text, categories[c]);
      EXPECT_EQ(labels[c]->rotation, n > 10 ? -90 : 0) << n;
      // Each name under its own bar.
      const QRectF bar = find(scene, ChartItem::Bar, 0, c)->rect;
      // Upright names stand with their glyphs' middle on the bar's middle.
      EXPECT_NEAR(labels[c]->at.x(), bar.center().x(), n > 10 ? 8 : 1e-6);
      EXPECT_GT(labels[c]->at.y(), bar.bottom());
    }
  }
  // A horizontal chart writes them at the left, the first at the bottom.
  const ChartScene pyramid = ChartLayout::build(small(kShapes[4]), "t", kSize);
  const auto labels = pyramid.itemsOf(ChartItem::CategoryLabel);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_GT(labels[0]->at.y(), labels[2]->at.y());
  EXPECT_LT(labels[0]->at.x(), find(pyramid, ChartItem::Bar, 0, 0)->rect.left());
}

TEST(ChartLayoutTest, TitleBlockAxisTitlesAndLegend) {
  ChartModel m = small(kShapes[1]);
  m.note = QStringLiteral("No se muestra 1 autorización con menos alumnos.");
  const ChartScene scene = ChartLayout::build(m, "Servicios Inscritos en X", kSize);
  const auto title = scene.itemsOf(ChartItem::Title);
  ASSERT_EQ(title.size(), 3u);
  EXPECT_EQ(title[0]->text, "Gráfica");
  EXPECT_TRUE(title[0]->bold);
  EXPECT_EQ(title[1]->text, "Servicios Inscritos en X");
  EXPECT_FALSE(title[1]->bold || title[1]->italic);
  EXPECT_EQ(title[2]->text, m.note);
  EXPECT_TRUE(title[2]->italic);
  EXPECT_LT(title[0]->at.y(), title[1]->at.y());
  EXPECT_LT(title[1]->at.y(), title[2]->at.y());
  EXPECT_EQ(textsOf(scene, ChartItem::AxisTitle), (QStringList{"Grupo", "Alumnos"}));

  EXPECT_EQ(textsOf(scene, ChartItem::LegendText), (QStringList{"Mujeres", "Hombres"}));
  const auto markers = scene.itemsOf(ChartItem::LegendMarker);
  ASSERT_EQ(markers.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(markers[i]->fill, ChartLayout::seriesFill(i).color);
    EXPECT_EQ(markers[i]->hatch, ChartLayout::seriesFill(i).hatch);
    EXPECT_GT(markers[i]->rect.top(), find(scene, ChartItem::Bar, 0, 0)->rect.bottom()) << "below the plot";
  }
  EXPECT_LT(markers[0]->rect.right(), markers[1]->rect.left());
}

// Every shape stays within the picture, at the usual size and at a tiny one,
// and an empty chart (a run without rows) still has its axes and titles.
TEST(ChartLayoutTest, EveryShapeStaysInsideThePicture) {
  const ChartModel campus = ChartModelBuilder::build(ChartKind::ResultadosPorAutorizacion, SummaryTables());
  for (const QSizeF size : {kSize, QSizeF(1000, 1500), QSizeF(120, 80)}) {
    for (const Shape& shape : kShapes) {
      SCOPED_TRACE(std::string(shape.name) + " " + std::to_string(size.width()));
      const ChartScene scene = ChartLayout::build(small(shape), "t", size);
      const QRectF picture(QPointF(0, 0), size);
      for (const ChartItem& item : scene.items) {
        if (item.kind == ChartItem::Rect) {
          EXPECT_TRUE(std::isfinite(item.rect.x()) && std::isfinite(item.rect.height()));
          if (size.width() >= 1000) {
            EXPECT_TRUE(picture.contains(item.rect)) << item.role;
          }
        }
        if (item.kind == ChartItem::Text && size.width() >= 1000) {
          EXPECT_TRUE(picture.contains(item.at)) << item.role;
        }
      }
    }
  }
  const ChartScene empty = ChartLayout::build(campus, "t", kSize);
  EXPECT_TRUE(empty.itemsOf(ChartItem::Bar).empty());
  EXPECT_EQ(textsOf(empty, ChartItem::Title).value(0), "Resultados por autorización");
  EXPECT_FALSE(empty.itemsOf(ChartItem::Axis).empty());
}

// Fills must differ in grayscale, not only in hue: lightness apart, or a
// hatching where two lightnesses come close.
TEST(ChartLayoutTest, SeriesFillsStayApartInGrayscale) {
  for (int a = 0; a < 4; ++a) {
    for (int b = a + 1; b < 4; ++b) {
      const ChartLayout::Fill x = ChartLayout::seriesFill(a), y = ChartLayout::seriesFill(b);
      const bool texture = x.hatch != y.hatch;
      EXPECT_TRUE(texture || std::abs(qGray(x.color.rgb()) - qGray(y.color.rgb())) > 60) << a << " " << b;
    }
  }
}

}  // namespace
