#include "CheckListStyle.h"

namespace tabulex {

int CheckListStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  if (metric == PM_FocusFrameHMargin) return 0;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

}  // namespace tabulex
