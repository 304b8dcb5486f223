#pragma once
#include "ChartScene.h"

class QPainter;
class QRectF;

namespace tabulex {

// Draws a laid-out chart on any painter: a widget, an image, a PDF page.
class ChartPainter {
 public:
  // The scene scaled to fit `target`, keeping its proportions, centred.
  static void paint(const ChartScene& scene, QPainter& painter, const QRectF& target);
};

}  // namespace tabulex
