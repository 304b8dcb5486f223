#pragma once
#include <QString>
#include <memory>
#include <stdexcept>

namespace tabulex {

class GridReportLink;
class TextTable;

// A prepared grid report kept in one file of ours ("*.tbxi"), to be opened
// again into a preview without any database.
//
// Layout (QDataStream, Qt 6.0 encoding, big-endian):
//   magic     "TABULEX-INFORME\n" (16 bytes, no length prefix)
//   version   quint32, 1
//   page set-up: DMPaper, Orientation, Margins L T R B, Header, Footer
//             (qint32 each), GrayShading (bool), PageHeader and PageFooter
//             (3 QString each), ScaleMode, ScaleFactor, FitToPagesWide (qint32),
//             background: Kind (qint32), Color (QColor), Picture (QByteArray),
//             Mode (qint32), WatermarkText (QString), WatermarkColor (QColor),
//             WatermarkAngle (qint32)
//   title:    Text (QString), Mode, TextAlignX, TextAlignY (qint32), Color
//             (QColor), Transparent (bool), Font (QString, QFont::toString)
//   design:   Headers, Cells, Footer as Family (QString), PointSize (double),
//             Bold (bool), TextColor, Fill (QColor); GridLineColor (QColor);
//             PrintTitle, PrintHeaders, PrintFooter, PrintGridLines,
//             FitColumnsToWidth, HeadersOnEveryPage (bool)
//   columns:  count (qint32), then per column Caption (QString), Type
//             (qint32, FieldType), Width (qint32, screen pixels)
//   rows:     count (qint32), then every cell's text as printed (QString),
//             row by row
class ReportFile {
 public:
  static constexpr quint32 kVersion = 1;

  // A damaged, foreign or unreadable file: the message names it, in Spanish.
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // The report of `link` as it prints now. Written whole or not at all;
  // throws FileCreationError naming the path and the reason.
  static void save(const GridReportLink& link, const QString& path);

  // A report read back: the link prints from `table`, which it keeps alive.
  struct Loaded {
    std::unique_ptr<TextTable> table;
    std::unique_ptr<GridReportLink> link;
    Loaded();
    ~Loaded();
    Loaded(Loaded&&) noexcept;
    Loaded& operator=(Loaded&&) noexcept;
  };
  static Loaded load(const QString& path);
};

}  // namespace tabulex
