#pragma once
#include <QByteArray>
#include <QSize>
#include <QString>

#include "ChartScene.h"

namespace tabulex {

// A laid-out chart as an SVG 1.1 document: rectangles, lines and texts that
// stay texts, hatching as patterns, a title and a description for readers.
// The scene's coordinates are the view box; `size` is the document's size.
class ChartSvgWriter {
 public:
  static QByteArray write(const ChartScene& scene, const QSize& size, const QString& title, const QString& description);
};

}  // namespace tabulex
