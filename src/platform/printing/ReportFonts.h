#pragma once
#include <QFont>
#include <QString>

namespace tabulex {

// A font for report pages: `points` as a pixel size in report units, without
// hinting, so that text measures the same at every zoom and on every device.
// An empty family takes the grid's (Tahoma where installed).
QFont reportFont(const QString& family, double points, bool bold);

}  // namespace tabulex
