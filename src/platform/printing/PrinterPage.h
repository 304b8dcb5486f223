#pragma once
#include <QSize>

#include "PageTitles.h"

class QPrinter;

namespace tabulex {

enum PageOrientation { poPortrait, poLandscape };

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

  // Width x height of the paper in thousandths of a millimetre, portrait.
  // Throws PrintingError for a paper code Qt does not know.
  QSize PageSize() const;

  // Puts paper, orientation, margins and colour mode on the printer. Margins
  // inside the printer's unprintable area are widened to it; a set-up the
  // printer still refuses throws PrintingError.
  void applyTo(QPrinter& printer) const;
  // Takes back what the user changed on the printer (the preview's page set-up).
  void readFrom(const QPrinter& printer);
};

}  // namespace tabulex
