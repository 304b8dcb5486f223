#pragma once
#include <QProxyStyle>

namespace tabulex {

// The look of a check-list box: item check boxes and texts packed as
// tightly as the window's layout assumes (no focus-frame margin around
// either), so that a text like "NO ACREDITADO" fits the list's width.
class CheckListStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;
};

}  // namespace tabulex
