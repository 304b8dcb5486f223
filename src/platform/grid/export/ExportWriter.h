#pragma once
#include <QString>

#include "GridContent.h"

namespace tabulex {

// How the grid export was asked to write (the arguments that reach a writer).
struct ExportOptions {
  // Workbook cells keep the field's type (numbers, dates); otherwise every
  // cell holds the text the grid shows.
  bool nativeFormat = false;
  // Text type only: between two cells of a line, and around every cell.
  QString separator;
  QString beginString;
  QString endString;
  // A first row above the header row, such as a report's description; no
  // such row when empty.
  QString title;
};

// One file type of the grid export. A writer puts the header row (captions of
// the visible columns), the grid's rows and one footer row in `path`, replacing
// any file there; it leaves no partial file behind and throws
// FileCreationError when the file cannot be written.
class ExportWriter {
 public:
  virtual ~ExportWriter() = default;
  virtual void write(const QString& path, const GridContent& content, const ExportOptions& options) = 0;
};

}  // namespace tabulex
