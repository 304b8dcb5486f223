#pragma once
#include <QColor>
#include <QFont>
#include <QString>

namespace tabulex {

enum TitleMode {
  tmNone,            // never printed
  tmOnFirstPage,     // on the first page only
  tmOnEveryTopPage,  // on every page of the first row of pages
};
enum TitleAlignX { taLeft, taCenterX, taRight };
enum TitleAlignY { taTop, taCenterY, taBottom };

// The title band printed above the grid.
struct ReportTitle {
  QString Text;
  TitleMode Mode = tmOnFirstPage;
  QColor Color = Qt::white;  // background
  bool Transparent = true;
  TitleAlignX TextAlignX = taCenterX;
  TitleAlignY TextAlignY = taCenterY;
  QFont Font = defaultFont();

  // The application's font family, 12 points, bold.
  static QFont defaultFont();

  // Whether the title prints on the page at row `rowPage` of column band `band`.
  bool printsOn(int rowPage, int band) const {
    if (Text.isEmpty() || rowPage != 0) return false;
    return Mode == tmOnEveryTopPage || (Mode == tmOnFirstPage && band == 0);
  }
  // Whether the first row of pages keeps room for it (the same in every band,
  // so that the pages of one row hold the same grid rows).
  bool takesRoom() const { return !Text.isEmpty() && Mode != tmNone; }
};

}  // namespace tabulex
