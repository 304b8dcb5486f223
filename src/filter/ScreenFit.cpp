#include "ScreenFit.h"

#include <algorithm>

namespace tabulex::filter {

ScreenFit fitOnScreen(const QRect& available, const QSize& client, int titleHeight, int border, int minClientHeight) {
  ScreenFit fit;
  const int roomForClient = available.height() - titleHeight - border;
  fit.clientHeight = std::clamp(roomForClient, std::min(minClientHeight, client.height()), client.height());
  const int frameWidth = client.width() + 2 * border;
  const int frameHeight = fit.clientHeight + titleHeight + border;
  // Centred where it fits; otherwise from the area's top-left corner, so the
  // title bar (the only handle to move it) is on screen.
  const int x = available.left() + std::max(0, (available.width() - frameWidth) / 2);
  const int y = available.top() + std::max(0, (available.height() - frameHeight) / 2);
  fit.frameTopLeft = QPoint(x, y);
  return fit;
}

}  // namespace tabulex::filter
