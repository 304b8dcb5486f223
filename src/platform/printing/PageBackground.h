#pragma once
#include <QByteArray>
#include <QColor>
#include <QString>

namespace tabulex {

enum BackgroundKind { bkNone, bkColor, bkPicture, bkWatermark };
enum PictureMode { pmCenter, pmStretch, pmTile };

// What is painted on every sheet under the report: a colour, a picture (the
// file's bytes, PNG or JPEG, so a report file carries it) or a watermark text
// at an angle.
struct PageBackground {
  BackgroundKind Kind = bkNone;
  QColor Color = Qt::white;
  QByteArray Picture;
  PictureMode Mode = pmCenter;
  QString WatermarkText;
  QColor WatermarkColor = QColor(0xC8, 0xC8, 0xC8);
  int WatermarkAngle = 45;  // degrees, counter-clockwise

  bool operator==(const PageBackground&) const = default;
};

}  // namespace tabulex
