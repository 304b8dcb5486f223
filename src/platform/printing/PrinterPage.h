#pragma once
#include <QPageSize>
#include <QSize>

#include "PageBackground.h"
#include "PageTitles.h"

namespace tabulex {

enum PageOrientation { poPortrait, poLandscape };
// How the grid is scaled on the page: by a percentage, or as much as needed
// (never enlarged) to be at most FitToPagesWide pages wide.
enum PageScaleMode { smAdjustTo, smFitToPagesWide };

// Page set-up of a report link. Lengths are thousandths of a millimetre;
// the paper is a Windows device-mode paper code (1 Letter, 5 Legal, 9 A4) and
// the page size follows it.
class PrinterPage {
 public:
  struct MarginSet {
    int Left = 12700;
    int Top = 12700;
    int Right = 12700;
    int Bottom = 12700;
    bool operator==(const MarginSet&) const = default;
  };

  static constexpr int kLetter = 1;
  static constexpr int kLegal = 5;
  static constexpr int kA4 = 9;

  int DMPaper = kA4;
  PageOrientation Orientation = poPortrait;
  MarginSet Margins;
  int Header = 6350;  // distance of the page header from the top edge
  int Footer = 6350;  // distance of the page footer from the bottom edge
  bool GrayShading = false;
  PageTitles PageHeader;
  PageTitles PageFooter;
  PageScaleMode ScaleMode = smAdjustTo;
  int ScaleFactor = 100;   // percent, for smAdjustTo
  int FitToPagesWide = 1;  // for smFitToPagesWide
  PageBackground Background;

  bool operator==(const PrinterPage&) const = default;

  // Width x height of the paper in thousandths of a millimetre, portrait.
  // Throws PrintingError for a paper code Qt does not know.
  QSize PageSize() const;
  // The paper of DMPaper; throws PrintingError for an unknown code.
  QPageSize paperSize() const;
};

}  // namespace tabulex
