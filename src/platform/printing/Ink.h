#pragma once
#include <QColor>

namespace tabulex {

// A colour as it prints: grey of the same lightness when the page set-up asks
// for gray shading, so preview, PDF and printer all show the same greys.
inline QColor ink(const QColor& color, bool grayShading) {
  if (!grayShading || !color.isValid()) return color;
  const int gray = qGray(color.rgb());
  return QColor(gray, gray, gray, color.alpha());
}

}  // namespace tabulex
