#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

namespace tabulex::filter {

// Where a fixed-size window goes on a screen that may be smaller than it (a
// laptop at high DPI): centred when its frame fits the available area;
// otherwise its title bar at the top of that area, and its client height cut
// to what fits, never below `minClientHeight` (what must stay reachable).
struct ScreenFit {
  QPoint frameTopLeft;
  int clientHeight = 0;
};

// `available`: the screen's area without task bars; `client`: the window's
// designed client size; `titleHeight` and `border`: the frame around it.
ScreenFit fitOnScreen(const QRect& available, const QSize& client, int titleHeight, int border, int minClientHeight);

}  // namespace tabulex::filter
