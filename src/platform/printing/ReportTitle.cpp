#include "ReportTitle.h"

namespace tabulex {

QFont ReportTitle::defaultFont() {
  QFont font;
  font.setPointSize(12);
  font.setBold(true);
  return font;
}

}  // namespace tabulex
