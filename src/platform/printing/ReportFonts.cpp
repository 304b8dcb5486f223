#include "ReportFonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <algorithm>

#include "PageGeometry.h"

namespace tabulex {

QFont reportFont(const QString& family, double points, bool bold) {
  QFont font;
  if (!family.isEmpty()) {
    font.setFamily(family);
  } else {
    static const bool tahoma = QFontDatabase::families().contains(QStringLiteral("Tahoma"));
    if (tahoma) font.setFamily(QStringLiteral("Tahoma"));
  }
  font.setPixelSize(std::max(1, PageGeometry::pixelsForPoints(points)));
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(false);
  return font;
}

}  // namespace tabulex
