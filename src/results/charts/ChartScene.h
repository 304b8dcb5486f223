#pragma once
#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace tabulex {

// A chart drawn once as a list of plain shapes in its own coordinates, so
// that the screen, the printer and an SVG file show exactly the same chart:
// ChartLayout makes it, ChartPainter and ChartSvgWriter draw it.
struct ChartItem {
  enum Kind { Rect, Line, Text };
  // What a shape stands for, so that a test can find the bars or the labels.
  enum Role {
    Background,     // the whole picture's white
    Plot,           // the plot area's background
    Grid,           // a line at a value tick
    Axis,           // an axis line
    Bar,            // one bar (or one segment of a stacked bar)
    ValueLabel,     // a count at or in a bar, or a bar's total
    LabelBack,      // the white box under a count drawn over hatching
    Title,          // a line of the title block
    AxisTitle,
    CategoryLabel,  // a category's name beside its bars
    TickLabel,      // a number on the value axis
    LegendMarker,
    LegendText,
  };
  // Hatched fills are drawn in their colour over white: lines rising to the
  // right, or a square grid.
  enum Hatch { Solid, Diagonal, Cross };
  enum Anchor { Start, Middle, End };

  Kind kind = Rect;
  Role role = Plot;
  int series = -1;    // Bar, ValueLabel, LegendMarker, LegendText
  int category = -1;  // Bar, ValueLabel, CategoryLabel

  // Rect: filled, and outlined when strokeWidth > 0. Line: from p1 to p2.
  QRectF rect;
  QLineF line;
  QColor fill;
  Hatch hatch = Solid;
  QColor stroke;
  double strokeWidth = 0;

  // Text: its baseline starts, centres or ends at `at` (as `anchor` says),
  // turned by `rotation` degrees clockwise about `at`.
  QString text;
  QPointF at;
  Anchor anchor = Start;
  double rotation = 0;
  QString family;
  double pixelSize = 12;
  bool bold = false;
  bool italic = false;
  QColor color;
};

struct ChartScene {
  QSizeF size;  // the coordinates' extent: (0, 0) to size
  std::vector<ChartItem> items;  // in drawing order

  // The items of one role, in drawing order.
  std::vector<const ChartItem*> itemsOf(ChartItem::Role role) const {
    std::vector<const ChartItem*> out;
    for (const ChartItem& item : items)
      if (item.role == role) out.push_back(&item);
    return out;
  }
};

// The spacing of hatch lines, in the scene's coordinates.
constexpr double kHatchSpacing = 7;

}  // namespace tabulex
