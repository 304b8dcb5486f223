#pragma once
#include <QFont>
#include <QString>
#include <array>

namespace tabulex {

// The one typeface of every chart, whatever the system: DejaVu Sans, whose
// licence lets us ship it. Linux draws with the system's own files (Debian's
// fonts-dejavu-core and fonts-dejavu-extra); where the system lacks a face
// (Windows), the copies shipped in the program folder's fonts/ are loaded.
// Texts are measured and drawn without hinting, so that positions and glyphs
// do not follow each system's font settings: the same chart, byte for byte.
class ChartFont {
 public:
  // The faces the charts use: book (labels), bold (names, totals) and oblique
  // (the note under the title), as the files are named in the fonts folder.
  struct Face {
    const char* file;
    bool bold;
    bool italic;
  };
  static const std::array<Face, 3>& faces();

  static QString family();  // "DejaVu Sans"

  // Loads from `folder` each face the font database lacks. The family to draw
  // with: DejaVu Sans once its book face is known, otherwise the application's
  // own (with a warning that names the folder), so that a chart still draws.
  static QString load(const QString& folder);

  // load(program folder + "/fonts"), once per process; safe from any thread.
  static QString resolvedFamily();

  // The font a chart text is measured and drawn with.
  static QFont font(const QString& family, int pixelSize, bool bold, bool italic);
};

}  // namespace tabulex
